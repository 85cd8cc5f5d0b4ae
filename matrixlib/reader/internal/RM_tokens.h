// Tokens of the stream's text: what separates them, what value one has, and
// the wide way to take many values of one or two digits at once. The
// scanner and the token feed share them; everything here is inline.
#pragma once

#include "reader/RM_input.h"
#include "record/RM_bits.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum class Scan { ok, end, bad };

// The bytes that separate tokens: a blank, a tab, a line end, a vertical tab,
// a form feed, a carriage return.
inline bool is_space(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
Scan scan_int_slow(Input& in, int& v);

// A token longer than this is no integer, however many leading zeros it has;
// the read stops at it at once, without looking for its end.
constexpr std::size_t LONGEST_TOKEN = 64;
// What a run of non-blank bytes is: an integer (its value in v), or a fault.
enum class TokenKind { integer, not_integer, too_big };

// What a run of non-blank bytes is: an integer (its value in v), or a fault.
inline TokenKind token_kind(const char* start, std::size_t length, int& v) {
    const char* p = start + length;
    // An optional sign, then digits only; leading zeros count for nothing.
    const char* q = start;
    bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    const char* digits = q;
    while (q < p && *q == '0') ++q;
    const char* significant = q;
    while (q < p && static_cast<unsigned>(*q) - '0' < 10) ++q;
    if (q != p || p == digits || length > LONGEST_TOKEN) return TokenKind::not_integer;
    if (p - significant > 10) return TokenKind::too_big;
    std::uint64_t value = 0;
    for (q = significant; q < p; ++q) value = value * 10 + static_cast<unsigned>(*q - '0');
    if (value > (negative ? 2147483648ULL : 2147483647ULL)) return TokenKind::too_big;
    v = negative ? static_cast<int>(-static_cast<std::int64_t>(value)) : static_cast<int>(value);
    return TokenKind::integer;
}

// What a message shows of a bad token.
constexpr std::size_t SHOWN = 16;

inline void keep_token(Input& in, const char* start, std::size_t length) {
    std::size_t kept = length < SHOWN ? length : SHOWN;
    // As the message will show it: a NUL byte would end the text.
    for (std::size_t k = 0; k < kept; ++k) {
        unsigned char c = static_cast<unsigned char>(start[k]);
        in.token[k] = c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (length > SHOWN) {
        std::memcpy(in.token + kept, "...", 3);
        kept += 3;
    }
    in.token[kept] = 0;
}

// The same as token_kind for the token the reader is at: a fault is
// recorded in `in` for its message (the token's text, and whether it was
// too big).
inline Scan token_value(Input& in, const char* start, std::size_t length, int& v) {
    // A token that runs past LONGEST_TOKEN is shown as the scanner met it.
    if (length > LONGEST_TOKEN + 1) length = LONGEST_TOKEN + 1;
    keep_token(in, start, length);
    const TokenKind kind = token_kind(start, length, v);
    in.too_big = kind == TokenKind::too_big;
    return kind == TokenKind::integer ? Scan::ok : Scan::bad;
}

#if defined(__SSE2__)
// Takes values of one and two digits sixteen bytes at a time.
// - The blanks and digits of a block are bit masks, and every value of the
//   block is made at once.
// - A token is taken when the blank after it lies in the block, inside the
//   buffered bytes and before anything unusual, and its value is at most max.
// - p points at a blank (or at the end). It is left at the blank after the
//   last token taken.
// Returns the count taken, and adds the line ends passed to `lines`.
inline int scan_blocks(const char*& p, const char* end, int* dst, int count, int max, long& lines) {
    int k = 0;
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i four = _mm_set1_epi8(4);
    const __m128i zero_char = _mm_set1_epi8('0');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i newline = _mm_set1_epi8('\n');
    // Values are at most 99 here; a larger max bounds nothing.
    const __m128i most = _mm_set1_epi8(static_cast<char>(max < 99 ? max : 99));
    while (k < count && p < end) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i d = _mm_sub_epi8(c, zero_char);
        __m128i w = _mm_sub_epi8(c, tab);
        __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
        unsigned digit = static_cast<unsigned>(_mm_movemask_epi8(is_digit));
        unsigned space = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(c, blank), _mm_cmpeq_epi8(_mm_min_epu8(w, four), w))));
        if ((space & 1u) == 0) break;
        std::ptrdiff_t left = end - p;
        // Eight one-digit values, each after one blank, and a blank after
        // the block: the writer's layout of small values, taken without the
        // token masks.
        if (digit == 0xaaaau && (space & 0x5555u) == 0x5555u && count - k >= 8 && left > 16 &&
            is_space(static_cast<unsigned char>(p[16])) &&
            _mm_movemask_epi8(
                _mm_cmpgt_epi8(d, _mm_set1_epi8(static_cast<char>(max < 9 ? max : 9)))) == 0) {
            const __m128i values = _mm_srli_epi16(d, 8);
            const __m128i none = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_unpacklo_epi16(values, none));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k + 4),
                             _mm_unpackhi_epi16(values, none));
            k += 8;
            lines +=
                count_bits(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, newline))));
            p += 16;
            continue;
        }
        unsigned valid = left >= 16 ? 0xffffu : (1u << left) - 1;
        // The bytes before the first that is neither a blank nor a digit,
        // and inside the buffer.
        unsigned unusual = ~(digit | space) & valid;
        unsigned before = unusual != 0 ? (1u << std::countr_zero(unusual)) - 1 : valid;
        // Each byte's value as the first digit of a token: itself, or ten
        // times itself and the next when a digit follows.
        __m128i next = _mm_srli_si128(d, 1);
        __m128i two = _mm_srli_si128(is_digit, 1);
        __m128i twice = _mm_add_epi8(d, d);
        __m128i eight = _mm_add_epi8(_mm_add_epi8(twice, twice), _mm_add_epi8(twice, twice));
        __m128i tens = _mm_add_epi8(_mm_add_epi8(eight, twice), next);
        __m128i value = _mm_or_si128(_mm_and_si128(two, tens), _mm_andnot_si128(two, d));
        unsigned over = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(value, most)));
        unsigned starts = digit & ~(digit << 1) & before;
        // A digit with a blank after it inside `before` ends a token.
        unsigned ends = digit & (space >> 1) & (before >> 1);
        unsigned good = starts & (ends | ((ends >> 1) & (digit >> 1))) & ~over;
        unsigned bad = starts & ~good;
        unsigned taken = bad != 0 ? good & ((1u << std::countr_zero(bad)) - 1) : good;
        int room = count - k;
        if (count_bits(taken) > room) {
            unsigned kept = 0;
            for (int i = 0; i < room; ++i) {
                kept |= taken & (0u - taken);
                taken &= taken - 1;
            }
            taken = kept;
            bad = 0;
        }
        if (taken == 0) break;
        alignas(16) unsigned char v[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), value);
        unsigned last = 31u - static_cast<unsigned>(std::countl_zero(taken));
        unsigned taken_end = last + 1 + ((digit >> (last + 1)) & 1u);
        for (unsigned t = taken; t != 0; t &= t - 1) dst[k++] = v[std::countr_zero(t)];
        unsigned nl = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, newline)));
        lines += count_bits(nl & ((1u << taken_end) - 1));
        p += taken_end;
        // The first token not taken is read from the next block when it only
        // runs to the block's end; anything else is for the careful way.
        if (bad != 0) {
            unsigned b = static_cast<unsigned>(std::countr_zero(bad));
            if (before != 0xffffu || ((~digit & 0xffffu) >> b) != 0) break;
        }
    }
    return k;
}
#endif
