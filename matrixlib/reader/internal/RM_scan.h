// The scanner beneath the read steps, internal to the reader. Each returns
// Scan::bad and records the error in `in` when the next token is malformed.
#pragma once

#include "RM_input.h"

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
// A whole entry of at most 15 values in the writer's layout, one digit each
// (what streams of small matrices are made of), taken at once into `rows`
// rows of `row_length` values, `stride` apart: 1 when it was, 0 (and
// nothing read) when the careful way must read it.
int scan_entry(Input& in, int* dst, int rows, int row_length, int stride, int max);
Scan scan_word(Input& in, char* word, int cap, int& length);
void input_fail(Input& in, int level, const char* what);
void input_fail_token(Input& in, int level);
