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
