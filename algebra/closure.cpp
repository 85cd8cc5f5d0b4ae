// Closures over the images of each element and each pair: a work list of the
// elements that entered the set and have not yet been combined, as a bit set.
#include "algebra/closure.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

void image_table(const OpView& v, ImageTable& t) {
    t.n = v.n;
    auto bit = [](std::uint8_t e) { return e != NONE ? 1u << e : 0u; };
    for (int x = 0; x < v.n; ++x) {
        std::uint32_t images = 0;
        for (int u = 0; u < v.nun; ++u) images |= bit(v.U(u, x));
        t.unary[x] = images;
    }
    for (int x = 0; x < v.n; ++x)
        for (int y = x; y < v.n; ++y) {
            std::uint32_t images = 0;
            for (int b = 0; b < v.nbin; ++b) images |= bit(v.B(b, x, y)) | bit(v.B(b, y, x));
            t.pair[x][y] = t.pair[y][x] = images;
        }
}

namespace {

#if defined(__SSE2__)
// From WIDE elements on, the table is built four entries at a time (below,
// the setting up of the blocks costs more than the pairs).
constexpr int WIDE = 8;

// The sets {e} of four entries at once, empty for an entry that is not an
// element (a missing bound). SSE2 has no shift by a lane's own count, so 2^e
// is made as a float (its exponent field e + 127) and converted. That is
// exact for e up to 30.
inline __m128i element_bits(__m128i e, __m128i past) {
    const __m128i one = _mm_cvttps_epi32(
        _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(e, _mm_set1_epi32(127)), 23)));
    const __m128i element =
        _mm_and_si128(_mm_cmpgt_epi32(e, _mm_set1_epi32(-1)), _mm_cmpgt_epi32(past, e));
    return _mm_and_si128(one, element);
}

// sets[x] |= {row[x]} for x < n.
inline void add_bits(std::uint32_t* sets, const int* row, int n) {
    const __m128i past = _mm_set1_epi32(n);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* to = reinterpret_cast<__m128i*>(sets + x);
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        _mm_storeu_si128(to, _mm_or_si128(_mm_loadu_si128(to), element_bits(e, past)));
    }
    for (; x < n; ++x)
        if (static_cast<unsigned>(row[x]) < static_cast<unsigned>(n))
            sets[x] |= 1u << static_cast<unsigned>(row[x]);
}

// Each pair's images in one argument order joined with the other's: the
// table ORed with its transpose, four by four (the entries past n are 0 and
// stay so).
void both_orders(ImageTable& t) {
    auto load = [&](int x, int y) {
        return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&t.pair[x][y])));
    };
    auto store = [&](int x, int y, __m128 v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&t.pair[x][y]), _mm_castps_si128(v));
    };
    const int blocks = (t.n + 3) / 4;
    for (int bx = 0; bx < blocks; ++bx)
        for (int by = bx; by < blocks; ++by) {
            const int x = 4 * bx, y = 4 * by;
            __m128 a0 = load(x, y), a1 = load(x + 1, y), a2 = load(x + 2, y), a3 = load(x + 3, y);
            __m128 b0 = load(y, x), b1 = load(y + 1, x), b2 = load(y + 2, x), b3 = load(y + 3, x);
            _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
            a0 = _mm_or_ps(a0, b0);
            a1 = _mm_or_ps(a1, b1);
            a2 = _mm_or_ps(a2, b2);
            a3 = _mm_or_ps(a3, b3);
            store(x, y, a0);
            store(x + 1, y, a1);
            store(x + 2, y, a2);
            store(x + 3, y, a3);
            _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
            store(y, x, a0);
            store(y + 1, x, a1);
            store(y + 2, x, a2);
            store(y + 3, x, a3);
        }
}

void wide_image_table(const Matrix& m, ImageTable& t) {
    const int n = t.n;
    // Whole rows, and the rows up to a multiple of four, which the
    // transposes read.
    std::memset(t.pair, 0, sizeof t.pair[0] * static_cast<std::size_t>((n + 3) / 4 * 4));
    for (int x = 0; x < n; ++x) t.unary[x] = 0;
    each_operation(
        m, m, [&](const int* row, bool) { add_bits(t.unary, row, n); },
        [&](const int(*table)[MAXEL], bool) {
            for (int x = 0; x < n; ++x) add_bits(t.pair[x], table[x], n);
        });
    both_orders(t);
}
#endif

} // namespace

void image_table(const Matrix& m, ImageTable& t) {
    const int n = m.siz + 1;
    t.n = n;
#if defined(__SSE2__)
    if (n >= WIDE) {
        wide_image_table(m, t);
        return;
    }
#endif
    const unsigned largest = static_cast<unsigned>(m.siz);
    // An entry that is not an element (a missing bound) adds nothing.
    auto bit = [largest](int e) {
        return static_cast<unsigned>(e) <= largest ? 1u << static_cast<unsigned>(e) : 0u;
    };
    for (int x = 0; x < n; ++x) {
        t.unary[x] = 0;
        for (int y = 0; y < n; ++y) t.pair[x][y] = 0;
    }
    each_operation(
        m, m,
        [&](const int* row, bool) {
            for (int x = 0; x < n; ++x) t.unary[x] |= bit(row[x]);
        },
        [&](const int(*table)[MAXEL], bool) {
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) t.pair[x][y] |= bit(table[x][y]);
        });
    for (int x = 0; x < n; ++x)
        for (int y = x + 1; y < n; ++y) t.pair[x][y] = t.pair[y][x] = t.pair[x][y] | t.pair[y][x];
}

namespace {

// Each element taken from the work list adds its unary images and its
// pairs' images with every element present, which reaches the same set as
// closing depth first, without recursion.
template <bool STOPS>
std::uint32_t close_by_images(const ImageTable& t, std::uint32_t closed, std::uint32_t added,
                              std::uint32_t stop) {
    const std::uint32_t all = (1u << t.n) - 1;
    std::uint32_t in = closed | added;
    std::uint32_t pending = added & ~closed;
    while (pending != 0 && in != all) {
        if (STOPS && (in & stop) != 0) return in;
        const int x = __builtin_ctz(pending);
        pending &= pending - 1;
        std::uint32_t images = t.unary[x];
        for (std::uint32_t ys = in; ys != 0; ys &= ys - 1) images |= t.pair[x][__builtin_ctz(ys)];
        pending |= images & ~in;
        in |= images;
    }
    return in;
}

} // namespace

std::uint32_t closure(const ImageTable& t, std::uint32_t closed, std::uint32_t added) {
    return close_by_images<false>(t, closed, added, 0);
}

std::uint32_t closure_until(const ImageTable& t, std::uint32_t closed, std::uint32_t added,
                            std::uint32_t stop) {
    return close_by_images<true>(t, closed, added, stop);
}
