// Decimal formatting into a caller's buffer, for the stream writer, which
// writes integers by the hundred million and cannot afford printf for each.
#pragma once

#include <cstdint>
#include <cstring>

namespace format_detail {

// " %d" of 0..99 as up to four bytes, and how many of them count.
struct SmallInts {
    char text[100][4];
    unsigned char length[100];
    constexpr SmallInts() : text(), length() {
        for (int v = 0; v < 100; ++v) {
            text[v][0] = ' ';
            if (v < 10) {
                text[v][1] = static_cast<char>('0' + v);
                length[v] = 2;
            } else {
                text[v][1] = static_cast<char>('0' + v / 10);
                text[v][2] = static_cast<char>('0' + v % 10);
                length[v] = 3;
            }
        }
    }
};

inline constexpr SmallInts small_ints{};

} // namespace format_detail

// Writes " %d" at p and returns the end. Four bytes may be written for a small
// value; the caller's buffer has room for them.
inline char* put_blank_int(char* p, int v) {
    if (static_cast<unsigned>(v) < 100) {
        std::memcpy(p, format_detail::small_ints.text[v], 4);
        return p + format_detail::small_ints.length[v];
    }
    *p++ = ' ';
    unsigned u = static_cast<unsigned>(v);
    if (v < 0) {
        *p++ = '-';
        u = 0u - u;
    }
    char digits[12];
    int n = 0;
    while (u != 0) {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    while (n > 0) *p++ = digits[--n];
    return p;
}
