// The matrix stream reader: an input over a file, standard input or bytes,
// the header, and the steps that fill a Matrix one matrix at a time.
#pragma once

#include "RM.h"
#include "RM_levels.h"

#include <cstddef>
#include <functional>
#include <string>

// Which matrices the read steps derive the fusion for: every one, only those
// of a header with has_fus (a program that reads the fusion only through the
// operations the header names), or none (a program that reads no fusion).
enum class FusionUse : unsigned char { always, when_has_fus, never };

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
