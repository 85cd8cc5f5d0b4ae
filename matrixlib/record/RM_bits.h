// Counting the elements of a set of elements held as bits.
#pragma once

#include <cstdint>

// The number of bits set. With the instruction in the build (-mpopcnt, or an
// -march that has it), it is the instruction. Without it, it is a few shifts
// and adds inline. The compiler's builtin would then be a call into its
// library, which the searches over orders would pay for on every test.
inline int count_bits(std::uint32_t x) {
#if defined(__POPCNT__)
    return __builtin_popcount(x);
#else
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
#endif
}
