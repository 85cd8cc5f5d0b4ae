// The order is turned into bit sets of upper and lower bounds once per order
// entry. Join, meet and fusion are then the lowest (or highest) bit of an
// intersection. That is exactly the first index the upward (or downward)
// scan over k would find.
#include "reader/RM_derived.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void derive_truth(Matrix& m) {
    m.t_elem = m.siz + 1;
    for (int k = 0; k <= m.siz; ++k)
        if (m.des[k] != 0) {
            m.t_elem = k;
            break;
        }
    m.t_ok = 1;
    if (m.t_elem > m.siz) return;
    for (int k = 0; k <= m.siz; ++k)
        if (m.des[k] != 0 && m.ord[m.t_elem][k] == 0) m.t_ok = 0;
}

namespace {

// Transposes a 16 by 16 bit matrix: afterwards bit c of rows[a] is what bit a
// of rows[c] was.
#if defined(__SSE2__)
// Each movemask collects one bit position of all sixteen rows at once.
void transpose16(std::uint16_t rows[MAXEL]) {
    __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows));
    __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 8));
    __m128i low_bytes = _mm_set1_epi16(0x00ff);
    __m128i lo = _mm_packus_epi16(_mm_and_si128(r0, low_bytes), _mm_and_si128(r1, low_bytes));
    __m128i hi = _mm_packus_epi16(_mm_srli_epi16(r0, 8), _mm_srli_epi16(r1, 8));
#define COLUMN(j, src, shift)                                                                      \
    rows[j] = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_slli_epi64(src, shift)))
    COLUMN(0, lo, 7);
    COLUMN(1, lo, 6);
    COLUMN(2, lo, 5);
    COLUMN(3, lo, 4);
    COLUMN(4, lo, 3);
    COLUMN(5, lo, 2);
    COLUMN(6, lo, 1);
    COLUMN(7, lo, 0);
    COLUMN(8, hi, 7);
    COLUMN(9, hi, 6);
    COLUMN(10, hi, 5);
    COLUMN(11, hi, 4);
    COLUMN(12, hi, 3);
    COLUMN(13, hi, 2);
    COLUMN(14, hi, 1);
    COLUMN(15, hi, 0);
#undef COLUMN
}
#else
// Four block swaps instead of 256 single bits.
void transpose16(std::uint16_t rows[MAXEL]) {
    static const std::uint16_t masks[4] = {0x00ff, 0x0f0f, 0x3333, 0x5555};
    for (int step = 0, j = 8; j != 0; ++step, j >>= 1) {
        std::uint16_t mask = masks[step];
        for (int k = 0; k < MAXEL; ++k) {
            if ((k & j) != 0) continue;
            auto t = static_cast<std::uint16_t>(((rows[k] >> j) ^ rows[k | j]) & mask);
            rows[k | j] = static_cast<std::uint16_t>(rows[k | j] ^ t);
            rows[k] = static_cast<std::uint16_t>(rows[k] ^ (t << j));
        }
    }
}
#endif

// The elements b < n with row[b] != 0, as bits; branchless, since the
// entries of an order are as likely 0 as not.
std::uint16_t nonzero_bits(const int* row, int n) {
    const auto within = static_cast<std::uint16_t>((1u << n) - 1);
#if defined(__SSE2__)
    // Rows are MAXEL ints long whatever n; the entries past n count for nothing.
    auto zero = [row](int k) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)),
                               _mm_setzero_si128());
    };
    const __m128i zeros =
        _mm_packs_epi16(_mm_packs_epi32(zero(0), zero(4)), _mm_packs_epi32(zero(8), zero(12)));
    return static_cast<std::uint16_t>(~static_cast<unsigned>(_mm_movemask_epi8(zeros)) & within);
#else
    unsigned bits = 0;
    for (int b = 0; b < n; ++b) bits |= static_cast<unsigned>(row[b] != 0) << b;
    return static_cast<std::uint16_t>(bits & within);
#endif
}

} // namespace

void derive_lattice(Matrix& m) {
    const int n = m.siz + 1;
    std::uint16_t up[MAXEL] = {};
    for (int a = 0; a < n; ++a) up[a] = nonzero_bits(m.ord[a], n);
    std::uint16_t down[MAXEL];
    for (int k = 0; k < MAXEL; ++k) down[k] = up[k];
    transpose16(down);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const unsigned u = static_cast<unsigned>(up[i] & up[j]);
            m.join[i][j] = u != 0 ? std::countr_zero(u) : m.siz + 1;
            const unsigned d = static_cast<unsigned>(down[i] & down[j]);
            m.meet[i][j] = d != 0 ? 31 - std::countl_zero(d) : -1;
        }
}

// fus(a, b) is the first c with a <= b -> c. With S(a, b) the set of all such
// c, the residuation test over every c is the equality of S(a, b) with the
// up-set of fus(a, b). For one b, the sets S(a, b) of all a are the transpose
// of the down-sets of the values b -> c.
void derive_fusion(Matrix& m) {
    std::uint16_t up[MAXEL];
    std::uint16_t down[MAXEL] = {};
    for (int a = 0; a <= m.siz; ++a) {
        up[a] = 0;
        for (int k = 0; k <= m.siz; ++k)
            if (m.ord[a][k] != 0) {
                up[a] = static_cast<std::uint16_t>(up[a] | (1u << k));
                down[k] = static_cast<std::uint16_t>(down[k] | (1u << a));
            }
    }
    bool total = true;
    bool residuated = true;
    for (int b = 0; b <= m.siz; ++b) {
        std::uint16_t s[MAXEL] = {};
        for (int c = 0; c <= m.siz; ++c) s[c] = down[m.aro[b][c]];
        transpose16(s);
        for (int a = 0; a <= m.siz; ++a) {
            if (s[a] == 0) {
                m.fus[a][b] = m.siz + 1;
                total = false;
            } else {
                int f = std::countr_zero(static_cast<unsigned>(s[a]));
                m.fus[a][b] = f;
                residuated = residuated && up[f] == s[a];
            }
        }
    }
    m.fus_ok = total && residuated ? 1 : 0;
}
