// Block-buffered scanning of decimal integers and words. The reader takes its
// input in large reads and parses the digits itself: one scanf per value would
// cost more than everything else the selection programs do.
#include "reader/internal/RM_scan.h"

#include "reader/internal/RM_feed.h"

#include "record/RM_bits.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t BLOCK = 1 << 18;
constexpr std::size_t SMALLEST_BLOCK = 4096;

// One read into dst, again after an interruption. At the end of the input or
// on an error (recorded in `in`) the input is at its end and the result is
// not positive.
ssize_t read_some(Input& in, char* dst, std::size_t room) {
    ssize_t n;
    do n = read(in.fd, dst, room);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        in.at_eof = true;
        if (n < 0 && !in.failed) {
            in.failed = true;
            if (!in.path.empty()) in.error = printable(in.path) + ": ";
            in.error += "read error: ";
            in.error += std::strerror(errno);
        }
    }
    return n;
}

bool refill(Input& in) {
    if (in.at_eof) return false;
    if (in.fd < 0) {
        in.at_eof = true;
        return false;
    }
    ssize_t n = read_some(in, in.buf, in.cap);
    if (n <= 0) return false;
    in.pos = 0;
    in.len = static_cast<std::size_t>(n);
    in.buf[in.len] = 0;
    return true;
}

// Moves the unread tail to the front and reads until at least `want` bytes
// are buffered or the input ends, so that a token is never split.
void top_up(Input& in, std::size_t want) {
    std::size_t tail = in.len - in.pos;
    std::memmove(in.buf, in.buf + in.pos, tail);
    in.pos = 0;
    in.len = tail;
    while (in.len < want && in.len < in.cap && !in.at_eof && in.fd >= 0) {
        ssize_t n = read_some(in, in.buf + in.len, in.cap - in.len);
        if (n <= 0) break;
        in.len += static_cast<std::size_t>(n);
    }
    if (in.fd < 0) in.at_eof = true;
    in.buf[in.len] = 0;
}

// The next byte, or -1 at the end of the input.
inline int peek(Input& in) {
    if (in.pos == in.len && !refill(in)) return -1;
    return static_cast<unsigned char>(in.buf[in.pos]);
}

// Skips whitespace; returns the first byte of the next token, or -1.
inline int skip_space(Input& in) {
    for (;;) {
        if (in.pos == in.len && !refill(in)) return -1;
        char c = in.buf[in.pos];
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            if (c == '\n') ++in.line;
            ++in.pos;
            continue;
        }
        in.token_line = in.line;
        return static_cast<unsigned char>(c);
    }
}

// The bytes after the capacity: the zero that stops the scanning loops, and
// room for the look-ahead of the fast paths, which may read a few bytes past
// the zero before they test where the data ends.
constexpr std::size_t PADDING = 16;

void alloc_buffer(Input& in, std::size_t cap) {
    in.buf = static_cast<char*>(std::calloc(cap + PADDING, 1));
    if (in.buf == nullptr) Abort("Out of memory for the input buffer", -1);
    in.cap = cap;
}

// What a message shows of a bad token.
constexpr std::size_t SHOWN = 16;

void keep_token(Input& in, const char* start, std::size_t length) {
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

} // namespace

Scan scan_int_slow(Input& in, int& v) {
    // Whitespace: the zero after the buffered bytes ends the run.
    for (;;) {
        const char* p = in.buf + in.pos;
        long lines = 0;
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) lines += *p++ == '\n';
        in.line += lines;
        in.pos = static_cast<std::size_t>(p - in.buf);
        if (in.pos < in.len) break;
        if (!refill(in)) return Scan::end;
    }
    in.token_line = in.line;
    if (in.len - in.pos <= LONGEST_TOKEN && !in.at_eof) top_up(in, LONGEST_TOKEN + 1);
    const char* start = in.buf + in.pos;
    const char* end = in.buf + in.len;
    const char* p = start;
    while (p < end && !is_space(static_cast<unsigned char>(*p)) &&
           static_cast<std::size_t>(p - start) <= LONGEST_TOKEN)
        ++p;
    std::size_t length = static_cast<std::size_t>(p - start);
    in.pos = static_cast<std::size_t>(p - in.buf);
    return token_value(in, start, length, v);
}

TokenKind token_kind(const char* start, std::size_t length, int& v) {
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

Scan token_value(Input& in, const char* start, std::size_t length, int& v) {
    // A token that runs past LONGEST_TOKEN is shown as the scanner met it.
    if (length > LONGEST_TOKEN + 1) length = LONGEST_TOKEN + 1;
    keep_token(in, start, length);
    const TokenKind kind = token_kind(start, length, v);
    in.too_big = kind == TokenKind::too_big;
    return kind == TokenKind::integer ? Scan::ok : Scan::bad;
}

#if defined(__SSE2__)
// The values of one and two digits sixteen bytes at a time: the blanks and
// digits of a block are bit masks, every value of the block is made at once,
// and a token is taken when the blank after it lies in the block, inside the
// buffered bytes and before anything unusual, and its value is at most max.
// p points at a blank (or at the end); it is left at the blank after the
// last token taken. Returns the count taken and adds the line ends passed to
// `lines`.
int scan_blocks(const char*& p, const char* end, int* dst, int count, int max, long& lines) {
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

int scan_entry(Input& in, int* dst, int rows, int row_length, int stride, int max) {
#if defined(__SSE2__)
    const int count = rows * row_length;
    // Two blocks: a line end, count blank-digit pairs and the blank after
    // them.
    if (count > 15 || in.len - in.pos < 33) return 0;
    const char* p = in.buf + in.pos;
    const long nl = *p == '\n' ? 1 : 0;
    p += nl;
    // An end mark, the commonest entry that is not for this way.
    if (p[0] != ' ' || static_cast<unsigned>(p[1]) - '0' >= 10) return 0;
    const __m128i zero_char = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i blank = _mm_set1_epi8(' ');
    __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    __m128i d0 = _mm_sub_epi8(c0, zero_char);
    __m128i d1 = _mm_sub_epi8(c1, zero_char);
    auto bits = [](__m128i lo, __m128i hi) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
    };
    const std::uint32_t digit = bits(_mm_cmpeq_epi8(_mm_min_epu8(d0, nine), d0),
                                     _mm_cmpeq_epi8(_mm_min_epu8(d1, nine), d1));
    const std::uint32_t blanks = bits(_mm_cmpeq_epi8(c0, blank), _mm_cmpeq_epi8(c1, blank));
    const unsigned bytes = 2 * static_cast<unsigned>(count);
    const std::uint32_t within = (1u << bytes) - 1;
    // Blanks at the even bytes, digits at the odd ones, and after them a
    // blank or a line end.
    // Values above max are for the careful way, which reports them.
    const __m128i most = _mm_set1_epi8(static_cast<char>(max < 9 ? max : 9));
    const std::uint32_t over = bits(_mm_cmpgt_epi8(d0, most), _mm_cmpgt_epi8(d1, most));
    if ((blanks & within) != (0x55555555u & within) ||
        ((digit & ~over) & within) != (0xaaaaaaaau & within))
        return 0;
    const char after = p[bytes];
    if (after != ' ' && after != '\n') return 0;
    alignas(16) unsigned char v[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(v), d0);
    _mm_store_si128(reinterpret_cast<__m128i*>(v + 16), d1);
    // Bytes to ints: no call to memcpy for rows of two or three values.
    const unsigned char* value = v + 1;
    for (int a = 0; a < rows; ++a, dst += stride, value += 2 * row_length)
        for (int b = 0; b < row_length; ++b) dst[b] = value[2 * b];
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

int scan_cells(Input& in, int* dst, int count, int max) {
    if (in.feed != nullptr) return feed_cells(in, dst, count, max);
    std::size_t want = static_cast<std::size_t>(count) * 8 + 32;
    if (in.len - in.pos < want && !in.at_eof) top_up(in, want);
    const char* p = in.buf + in.pos;
    const char* end = in.buf + in.len;
    long lines = 0;
    int k = 0;
#if defined(__SSE2__)
    // A few values are read faster one at a time.
    if (count >= 8) k = scan_blocks(p, end, dst, count, max, lines);
#endif
    for (; k < count; ++k) {
        const char* q = p;
        // The writer's own layout: one blank and one or two digits.
        if (q[0] == ' ') {
            unsigned d1 = static_cast<unsigned>(q[1]) - '0';
            unsigned d2 = static_cast<unsigned>(q[2]) - '0';
            if (d1 < 10) {
                // Without a branch on the number of digits, which is as
                // likely one as two in a table of up to 16 elements.
                unsigned two = d2 < 10 ? 1u : 0u;
                unsigned value = d1 * (1 + 9 * two) + two * d2;
                const char* t = q + 2 + two;
                char c = *t;
                if (t < end && (c == ' ' || (c >= '\t' && c <= '\r')) &&
                    value <= static_cast<unsigned>(max)) {
                    dst[k] = static_cast<int>(value);
                    p = t;
                    continue;
                }
            }
        }
        long nl = 0;
        while (*q == ' ' || (*q >= '\t' && *q <= '\r')) nl += *q++ == '\n';
        unsigned d = static_cast<unsigned>(*q) - '0';
        if (d >= 10) break;
        const char* start = q;
        unsigned value = d;
        while ((d = static_cast<unsigned>(*++q) - '0') < 10) value = value * 10 + d;
        // Only short tokens that end inside the buffer are taken here; the
        // rest, and every fault, go the careful way.
        if (q - start > 9 || value > static_cast<unsigned>(max)) break;
        if (q == end ? !in.at_eof : !(*q == ' ' || (*q >= '\t' && *q <= '\r'))) break;
        dst[k] = static_cast<int>(value);
        lines += nl;
        p = q;
    }
    in.line += lines;
    if (k > 0) in.token_line = in.line;
    in.pos = static_cast<std::size_t>(p - in.buf);
    return k;
}

Scan scan_word(Input& in, char* word, int cap, int& length) {
    int c = skip_space(in);
    if (c < 0) return Scan::end;
    length = 0;
    while (c >= 0 && !is_space(c)) {
        if (length < cap - 1) word[length] = static_cast<char>(c);
        ++length;
        ++in.pos;
        c = peek(in);
    }
    word[length < cap - 1 ? length : cap - 1] = 0;
    if (c == '\n') ++in.line;
    if (c >= 0) ++in.pos; // the blank that ends a name is consumed
    return Scan::ok;
}

bool input_open(Input& in, const char* path) {
    int fd;
    do fd = open(path, O_RDONLY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    in = Input{};
    in.fd = fd;
    in.own_fd = true;
    in.path = path;
    alloc_buffer(in, BLOCK);
    return true;
}

void input_stdin(Input& in) {
    input_fd(in, 0, BLOCK);
    in.path = input_name();
}

void input_fd(Input& in, int fd, std::size_t block) {
    in = Input{};
    in.fd = fd;
    // The scanner tops the buffer up to a whole table's text.
    alloc_buffer(in, block < SMALLEST_BLOCK ? SMALLEST_BLOCK : block);
}

void input_from_string(Input& in, const std::string& bytes) {
    in = Input{};
    alloc_buffer(in, bytes.size() + 1);
    std::memcpy(in.buf, bytes.data(), bytes.size());
    in.len = bytes.size();
    in.buf[in.len] = 0;
    in.at_eof = true;
}

void input_close(Input& in) {
    input_end_feed(in);
    if (in.own_fd && in.fd >= 0) close(in.fd);
    std::free(in.buf);
    in.buf = nullptr;
    in.fd = -1;
    in.own_fd = false;
}
