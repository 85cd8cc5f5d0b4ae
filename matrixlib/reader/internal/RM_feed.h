// The token feed, internal to the reader: the text after the header made
// into values on other threads, in blocks, and read from them in order.
#pragma once

#include "reader/RM_input.h"
#include "reader/internal/RM_tokens.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A stretch of the text cut after a blank, so that no token is split, and
// the value of each token in it (0 for one the careful scanner refuses; those
// are listed in `bad`, in order). Where a token begins and its line are
// found again from the text for the few that a message needs.
// The text is followed by FEED_PADDING zero bytes, for the scanner's loads
// of sixteen bytes.
constexpr std::size_t FEED_PADDING = 16;
struct TokenBlock {
    std::vector<char> text;
    std::size_t length = 0; // of the text, without the padding
    std::size_t count = 0;  // tokens; value holds at least as many
    std::vector<int> value;
    std::vector<std::uint32_t> bad;
    std::size_t lines = 0;     // line ends in the whole block
    std::size_t last_line = 0; // line ends before its last token
    bool last = false;         // the input ends after it
    int error = 0;             // when last: the errno of a read that failed, or 0
};

// Makes the block's text into its tokens.
void tokenize(TokenBlock& b);

// The reader's side of a feed (input_feed): the next value, or as many
// plain values 0..max as the block holds up to count; and the line of the
// last token begun, for a message.
Scan feed_int(Input& in, int& v);
int feed_cells(Input& in, int* dst, int count, int max);
void feed_token_line(Input& in);
// Takes a whole entry from the block at once: `rows` rows of `row_length`
// plain values 0..max, `stride` apart. Returns 1 when it took it. Returns 0,
// with nothing read, when the careful way must read it: an end mark, a value
// out of range or a bad token among them, or the block's end inside it.
int feed_entry(Input& in, int* dst, int rows, int row_length, int stride, int max);
