// The matrix stream reader: a block-buffered integer scanner and the level and
// read steps that fill a Matrix one matrix at a time.
#pragma once

#include "RM.h"

#include <cstddef>
#include <string>

// Where the reader stands when it meets something it cannot read; named in the
// error message.
enum Level {
    L_HEADER = -2,
    L_SIZ = -1,
    L_NEG = 0,
    L_ORD,
    L_DES,
    L_ARO,
    L_BOX,
    L_CON, // connective levels follow: L_CON + i
};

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
    std::string path; // for messages; empty for standard input
};

// Opens a named file; returns false (and leaves in closed) when it cannot.
bool input_open(Input& in, const char* path);
void input_stdin(Input& in);
// An input that reads the given bytes; for tests.
void input_from_string(Input& in, const std::string& bytes);
void input_close(Input& in);

// Zeroes the written counters of every level below `level`, as the reader does
// while it reads the new entries of those levels; with increment_ok after it,
// this replays the written counters of a stream whose matrices come from
// elsewhere.
void forget_written_below(Matrix& m, int level);

// Text from outside (a path, a token, a name) as it may be shown: bytes that
// are not printable ASCII become '?', so it cannot steer a terminal or a file
// format.
std::string printable(const std::string& text);

// Stops the program through Abort when the reader met a malformed stream.
void abort_if_failed(const Input& in);

void read_header(Input& in, Matrix& m);
int newsiz(Input& in, Matrix& m);
int newcase(Input& in, Matrix& m);
int newneg(Input& in, Matrix& m);
int neword(Input& in, Matrix& m);
int newdes(Input& in, Matrix& m);
int newC(Input& in, Matrix& m);
int newbox(Input& in, Matrix& m);
int newcon(Input& in, Matrix& m, int i);

int gotsiz(Input& in, Matrix& m);
int gotneg(Input& in, Matrix& m);
int gotord(Input& in, Matrix& m);
int gotdes(Input& in, Matrix& m);
int gotaro(Input& in, Matrix& m);
int gotbox(Input& in, Matrix& m);
int gotcon(Input& in, Matrix& m, int i);

// The scanner beneath the read steps. Each returns false and records the error
// in `in` when the next token is missing or malformed.
enum class Scan { ok, end, bad };
Scan scan_int_slow(Input& in, int& v);

// The writer's own tokens, a blank and then -1 or one or two digits, are taken
// here; everything else by scan_int_slow.
inline Scan scan_int(Input& in, int& v) {
    if (in.len - in.pos >= 8) {
        const char* q = in.buf + in.pos;
        if (q[0] == '\n' && q[1] == ' ') { // the line end after the previous entry
            ++in.line;
            ++in.pos;
            ++q;
        }
        if (q[0] == ' ') {
            auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
            if (q[1] == '-' && q[2] == '1' && space(q[3])) {
                in.pos += 3;
                in.token_line = in.line;
                v = -1;
                return Scan::ok;
            }
            unsigned d1 = static_cast<unsigned>(q[1]) - '0';
            if (d1 < 10) {
                unsigned d2 = static_cast<unsigned>(q[2]) - '0';
                if (d2 >= 10 && space(q[2])) {
                    in.pos += 2;
                    in.token_line = in.line;
                    v = static_cast<int>(d1);
                    return Scan::ok;
                }
                if (d2 < 10 && space(q[3])) {
                    in.pos += 3;
                    in.token_line = in.line;
                    v = static_cast<int>(d1 * 10 + d2);
                    return Scan::ok;
                }
            }
        }
    }
    return scan_int_slow(in, v);
}
// Reads up to `count` plain values 0..max into dst the fast way and returns how
// many it took; it stops before anything unusual, which the caller then reads
// with scan_int.
int scan_cells(Input& in, int* dst, int count, int max);
Scan scan_word(Input& in, char* word, int cap, int& length);
void input_fail(Input& in, int level, const char* what);
void input_fail_token(Input& in, int level);
