// Print mode 2: the accepted matrices as a matrix stream again, each written
// from the highest level that changed since the previous written matrix. Lines
// are formatted into one buffer and written with one call each.
#include "output/RM_output.h"
#include "output/internal/RM_format.h"
#include "output/internal/RM_printers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The stream's lines gather in the printer's buffer and go to its
// descriptor in large writes: a stream of small matrices is mostly short
// lines. Everything print mode 2 writes goes through it. The buffer is
// emptied when the stream ends, and the standard printer's also when the
// program exits.

// Straight to the descriptor, after whatever stdio holds: copying 64 KiB
// into stdio's buffer first would cost as much as formatting it.
void write_all(int fd, const char* text, std::size_t length) {
    if (fd == STDOUT_FILENO && std::fflush(stdout) != 0) Abort_write(errno);
    while (length > 0) {
        ssize_t done = ::write(fd, text, length);
        if (done < 0) {
            if (errno == EINTR) continue;
            Abort_write(errno);
        }
        text += done;
        length -= static_cast<std::size_t>(done);
    }
}

void empty_buffer(Printer& out) {
    std::size_t used = out.used;
    out.used = 0;
    if (used > 0) write_all(out.fd, out.data, used);
}

void empty_standard_buffer() {
    empty_buffer(standard_printer());
}

// The standard printer's buffer is emptied at exit too, so that what was
// written before an Abort reaches standard output.
void empty_at_exit(Printer& out) {
    if (out.registered || &out != &standard_printer()) return;
    std::atexit(empty_standard_buffer);
    out.registered = true;
}

inline void put(Printer& out, const char* text, std::size_t length) {
    if (out.used + length > sizeof out.data) {
        empty_at_exit(out);
        empty_buffer(out);
        if (length > sizeof out.data) {
            write_all(out.fd, text, length);
            return;
        }
    }
    std::memcpy(out.data + out.used, text, length);
    out.used += length;
}

// Where a line of at most `length` bytes can be formatted in place.
inline char* room(Printer& out, std::size_t length) {
    if (out.used + length > sizeof out.data) {
        empty_at_exit(out);
        empty_buffer(out);
    }
    return out.data + out.used;
}

void end_mark(Printer& out, const Matrix& m) {
    if (m.totwritten > 1) put(out, " -1\n", 4);
}

// Up to four values 0..9 as blank-digit pairs in one word, with the line end
// after them: the common entry of the smallest streams. False when a value
// has more digits; nothing is written then.
inline bool put_short_line(Printer& out, const int* first, const int* second, int count) {
    unsigned any = 0;
    std::uint64_t w = 0;
    for (int k = 0; k < count; ++k) {
        const unsigned v =
            static_cast<unsigned>(k < 2 || second == nullptr ? first[k] : second[k - 2]);
        any |= v;
        w |= static_cast<std::uint64_t>(' ' | ('0' + v) << 8) << (16 * k);
    }
    if (any >= 10) return false;
    char* p = room(out, 10);
    std::memcpy(p, &w, 8);
    p[2 * count] = '\n';
    out.used += static_cast<std::size_t>(2 * count + 1);
    return true;
}

void umonprint(Printer& out, const Matrix& m, const int* values) {
    if (m.siz <= 3 && put_short_line(out, values, nullptr, m.siz + 1)) return;
    char* p = room(out, MAXEL * 12 + 2);
    char* start = p;
    for (int a = 0; a <= m.siz; ++a) p = put_blank_int(p, values[a]);
    *p++ = '\n';
    out.used += static_cast<std::size_t>(p - start);
}

void udyprint(Printer& out, const Matrix& m, const int (*table)[MAXEL]) {
    if (m.siz == 1 && put_short_line(out, table[0], table[1], 4)) return;
    char* p = room(out, MAXEL * MAXEL * 12 + 2);
    char* start = p;
    for (int a = 0; a <= m.siz; ++a)
        for (int b = 0; b <= m.siz; ++b) p = put_blank_int(p, table[a][b]);
    *p++ = '\n';
    out.used += static_cast<std::size_t>(p - start);
}

void unullprint(Printer& out, int value) {
    char line[20];
    char* p = put_blank_int(line, value);
    *p++ = '\n';
    put(out, line + 1, static_cast<std::size_t>(p - line - 1)); // no blank before it
}

void usizprint(Printer& out, const Matrix& m) {
    char line[20];
    char* p = put_blank_int(line, m.siz);
    *p++ = '\n';
    put(out, line, static_cast<std::size_t>(p - line));
}

// The entry of one level below the size.
void ulevelprint(Printer& out, const Matrix& m, int level) {
    switch (level) {
    case L_NEG:
        umonprint(out, m, m.neg);
        break;
    case L_ORD:
        udyprint(out, m, m.ord);
        break;
    case L_DES:
        umonprint(out, m, m.des);
        break;
    case L_ARO:
        udyprint(out, m, m.aro);
        break;
    case L_BOX:
        umonprint(out, m, m.box);
        break;
    default: {
        int k = level - L_CON;
        switch (m.conarity[k]) {
        case 0:
            unullprint(out, m.connull[k]);
            break;
        case 1:
            umonprint(out, m, m.conmon[k]);
            break;
        case 2:
            udyprint(out, m, m.condy[k]);
            break;
        default:
            break;
        }
        break;
    }
    }
}

} // namespace

void write_header(Printer& out, const Matrix& m) {
    empty_at_exit(out);
    char line[MAXCON * (NAMELEN + 16) + 128];
    char* p = line;
    for (int f : m.flags) p = put_blank_int(p, f);
    *p++ = '\n';
    p = put_blank_int(p, m.ncon);
    for (int i = 0; i < m.ncon; ++i) {
        p = put_blank_int(p, m.conarity[i]);
        *p++ = ' ';
        std::size_t n = std::strlen(m.conname[i]);
        std::memcpy(p, m.conname[i], n);
        p += n;
    }
    *p++ = '\n';
    put(out, line, static_cast<std::size_t>(p - line));
}

void uend_print(Printer& out, const Matrix& m) {
    for (int i = 0; i < m.ncon; ++i) put(out, " -1", 3);
    put(out, " -1 -1 -1 -1 -1\n", 16);
    empty_buffer(out);
}

// Each level the matrix climbs past closes the level below it with an end
// mark (none before the first matrix); then the entries from the highest
// level reached down to the deepest.
void uu_print(Printer& out, const Matrix& m) {
    int level = highest_printed(out, m, [&] { end_mark(out, m); });
    if (level == L_SIZ) {
        usizprint(out, m);
        level = level_below(m, level);
    }
    for (; level != L_NONE; level = level_below(m, level)) ulevelprint(out, m, level);
}

bool uu_print_deepest(Printer& out, Matrix& m, int print_counter) {
    if (out.singlematrix == 1 || m.totwritten == 1 || (print_counter != 0 && print_counter != 1))
        return false;
    const int deepest = deepest_level(m);
    const long long counter =
        print_counter == 0 ? written_counter(m, deepest) : read_counter(m, deepest);
    if (counter == 1) return false;
    ulevelprint(out, m, deepest);
    return true;
}

void append_stream_entries(Printer& scratch, const Matrix& m, int level,
                           std::vector<std::uint8_t>& out) {
    // Each line leaves the scratch buffer at once, so it never fills.
    auto drain = [&] {
        const auto* data = reinterpret_cast<const std::uint8_t*>(scratch.data);
        out.insert(out.end(), data, data + scratch.used);
        scratch.used = 0;
    };
    scratch.used = 0;
    for (int below = deepest_level(m); below != level; below = level_above(m, below))
        put(scratch, " -1\n", 4);
    for (; level != L_NONE; level = level_below(m, level)) {
        ulevelprint(scratch, m, level);
        drain();
    }
    drain();
}

void write_stream_bytes(const std::uint8_t* bytes, std::size_t length) {
    Printer& out = standard_printer();
    empty_at_exit(out);
    put(out, reinterpret_cast<const char*>(bytes), length);
}

void flush_stream_writer(Printer& out) {
    empty_buffer(out);
}
