// The scanner beneath the read steps, inside the reader: the text read in
// blocks and made into values. Each step returns Scan::bad and records the
// error in `in` when the next token is malformed.
#pragma once

#include "reader/RM_input.h"
#include "reader/internal/RM_feed.h"
#include "reader/internal/RM_tokens.h"

#include <cstdint>
#include <cstring>

// The writer's own tokens, a blank and then -1 or one or two digits, are taken
// here; everything else by scan_int_slow.
inline Scan scan_int(Input& in, int& v) {
    if (in.feed != nullptr) return feed_int(in, v);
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
// Takes a whole entry of at most 15 values at once, in the writer's layout,
// one digit each: what streams of small matrices are made of. The values go
// into `rows` rows of `row_length` values, `stride` apart. Returns 1 when it
// took the entry, 0 (and nothing read) when the careful way must read it.
// Text only: with a feed the read steps ask feed_entry instead.
int scan_entry(Input& in, int* dst, int rows, int row_length, int stride, int max);

// An entry taken at once from the text: the input is after it, on its line
// (the line end before it, if any, counted). Returns 1.
inline int entry_taken(Input& in, long nl, const char* after) {
    in.line += nl;
    in.token_line = in.line;
    in.pos = static_cast<std::size_t>(after - in.buf);
    return 1;
}

// The same for an entry of at most four values (a row of up to four elements,
// a table of two), inline: most matrices of the smallest streams bring one
// such entry and nothing else. Up to four blank-digit pairs are checked and
// taken as one 64-bit word: the digits as 16-bit lanes, each with its top bit
// set so that taking '0' away borrows from no other lane; the lane keeps its
// top bit exactly when the byte was at least '0', and adding 0x7fff - most
// reaches the top bit again exactly when the value is above most. Plain
// arithmetic on little-endian bytes.
inline int scan_short_entry(Input& in, int* dst, int rows, int row_length, int stride, int max) {
#if defined(__x86_64__) || defined(__i386__)
    // A line end, four pairs and the byte after them, with room to spare.
    if (in.len - in.pos < 16) return 0;
    const char* p = in.buf + in.pos;
    const long nl = *p == '\n' ? 1 : 0;
    p += nl;
    const unsigned bytes = 2 * static_cast<unsigned>(rows * row_length);
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t mask = bytes == 8 ? ~0ULL : (1ULL << (8 * bytes)) - 1;
    constexpr std::uint64_t LOW = 0x00ff00ff00ff00ffULL, TOP = 0x8000800080008000ULL;
    constexpr std::uint64_t LANES = 0x0001000100010001ULL;
    const std::uint64_t top = TOP & mask;
    const std::uint64_t less = (((w >> 8) & LOW) | TOP) - '0' * LANES;
    const std::uint64_t value = less & ~TOP;
    const unsigned most = static_cast<unsigned>(max < 9 ? max : 9);
    const std::uint64_t above = value + (0x7fffULL - most) * LANES;
    const char after = p[bytes];
    if ((w & LOW & mask) != (' ' * LANES & mask) || (less & top) != top || (above & top) != 0 ||
        (after != ' ' && after != '\n'))
        return 0;
    for (int a = 0, k = 0; a < rows; ++a, dst += stride)
        for (int b = 0; b < row_length; ++b, ++k)
            dst[b] = static_cast<int>((value >> (16 * k)) & 0xff);
    return entry_taken(in, nl, p + bytes);
#else
    (void)in;
    (void)dst;
    (void)rows;
    (void)row_length;
    (void)stride;
    (void)max;
    return 0;
#endif
}
Scan scan_word(Input& in, char* word, int cap, int& length);
