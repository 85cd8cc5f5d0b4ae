// The matrix stream reader: an input over a file, standard input or bytes,
// the header, and the steps that fill a Matrix one matrix at a time.
#pragma once

#include "record/RM.h"
#include "record/RM_levels.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Which matrices the read steps derive the fusion for: every one, only those
// of a header with has_fus (a program that reads the fusion only through the
// operations the header names), or none (a program that reads no fusion).
enum class FusionUse : unsigned char { always, when_has_fus, never };

struct TokenFeed;
struct TokenBlock;

struct Input {
    int fd = -1;
    bool own_fd = false;
    char* buf = nullptr;
    std::size_t pos = 0;
    std::size_t len = 0;
    std::size_t cap = 0;
    bool at_eof = false; // no more bytes can be read into buf
    long line = 1;       // line of the next unread character
    long token_line = 1; // line of the last token begun
    bool failed = false; // the stream is malformed; error holds why
    std::string error;
    bool too_big = false; // the last bad token was an integer beyond int
    char token[24] = {};  // the start of the last bad token
    // The highest level (lowest Level value) that received a new entry since
    // the driver last reset it; every level below it received one too.
    int highest_new = 1 << 30;
    bool no_header = false; // the input held end marks only: an empty stream
    // Whether the read steps derive join, meet, t and fusion; a driver that
    // derives them on other threads turns it off.
    bool derive = true;
    // Set before the header is read; the header then decides derive_fusion.
    FusionUse fusion = FusionUse::always;
    bool derive_fusion = true;
    std::string path; // for messages; empty for standard input
    // With a feed (input_feed) the values come from blocks that other
    // threads made of the text after this point, and the buffer is unused.
    TokenFeed* feed = nullptr;
    TokenBlock* feed_block = nullptr; // the block being read, or none yet
    std::size_t feed_next = 0;        // its next token
    std::size_t feed_bad = 0;         // its next bad token, in its list
    long feed_line = 1;               // the line its text begins on
    std::size_t feed_last = SIZE_MAX; // its last token begun, if any
};

// Opens a named file; returns false (and leaves in closed) when it cannot.
bool input_open(Input& in, const char* path);
void input_stdin(Input& in);
// An open descriptor, read `block` bytes at a time (4096 at the least); the
// caller closes it. Tests and fuzz targets use small blocks to reach the end
// of a full buffer often.
void input_fd(Input& in, int fd, std::size_t block);
// An input that reads the given bytes; for tests.
void input_from_string(Input& in, const std::string& bytes);
void input_close(Input& in);

// From the next unread byte on, `threads` other threads (at least one) turn
// the text into values, a block of about `block_bytes` at a time. The read
// steps take the values from there, with the same matrices, faults and
// messages as from the text. It serves a reader that has cores to spare (a
// driver on several threads). The feed reads ahead of the read steps and
// holds a few blocks at a time. input_end_feed or input_close ends it.
constexpr std::size_t FEED_BLOCK = std::size_t{1} << 16;
void input_feed(Input& in, int threads, std::size_t block_bytes = FEED_BLOCK);
// Ends the feed, if the input has one, when nothing more is to be read: its
// thread is joined, or left to end on its own when it still waits in a read.
void input_end_feed(Input& in);

// Stops the program through Abort when the reader met a malformed stream.
void abort_if_failed(const Input& in);

// Reads the header into m; a fault is recorded in `in` (and an input of end
// marks only sets `no_header`).
void read_header(Input& in, Matrix& m);
// The first matrix, and each next one: 1 when a matrix was read, 0 at the end
// of the stream or at a fault (then `in.failed` is set). Only the levels that
// change are read; the read counters and derived tables follow.
int newsiz(Input& in, Matrix& m);
int newcase(Input& in, Matrix& m);

// Reads the whole stream at `path` ("-" for standard input) into m, one
// matrix at a time, and hands each to `each`; stops through Abort when the
// file cannot be opened or is malformed. Returns how many matrices it read.
long long read_stream_file(const char* path, Matrix& m, const std::function<void(Matrix&)>& each);
