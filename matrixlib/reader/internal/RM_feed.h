// The token feed, internal to the reader: the text after the header made
// into values on other threads, in blocks, and read from them in order.
#pragma once

#include "reader/RM_input.h"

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
