// Print mode 2: the accepted matrices as a matrix stream again, each written
// from the highest level that changed since the previous written matrix. Lines
// are formatted into one buffer and written with one call each.
#include "RM.h"
#include "RM_format.h"
#include "RM_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The stream's lines gather in a buffer of their own and go to standard
// output in large writes: a stream of small matrices is mostly short lines.
// Everything print mode 2 writes goes through it, and it is emptied into
// standard output when the stream ends and when the program exits.
struct Buffer {
    char data[1 << 16];
    std::size_t used = 0;
    bool registered = false;
};
Buffer out;

void empty_buffer() {
    if (out.used > 0) std::fwrite(out.data, 1, out.used, stdout);
    out.used = 0;
}

inline void put(const char* text, std::size_t length) {
    if (out.used + length > sizeof out.data) {
        if (!out.registered) {
            std::atexit(empty_buffer);
            out.registered = true;
        }
        empty_buffer();
        if (length > sizeof out.data) {
            std::fwrite(text, 1, length, stdout);
            return;
        }
    }
    std::memcpy(out.data + out.used, text, length);
    out.used += length;
}

// Where a line of at most `length` bytes can be formatted in place.
inline char* room(std::size_t length) {
    if (out.used + length > sizeof out.data) {
        if (!out.registered) {
            std::atexit(empty_buffer);
            out.registered = true;
        }
        empty_buffer();
    }
    return out.data + out.used;
}

void end_mark(const Matrix& m) {
    if (m.totwritten > 1) put(" -1\n", 4);
}

bool climbs(int counter) {
    return counter == 1 || singlematrix == 1;
}

} // namespace

void write_header(const Matrix& m) {
    if (!out.registered) {
        std::atexit(empty_buffer);
        out.registered = true;
    }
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
    put(line, static_cast<std::size_t>(p - line));
}

void uend_print(const Matrix& m) {
    for (int i = 0; i < m.ncon; ++i) put(" -1", 3);
    put(" -1 -1 -1 -1 -1\n", 16);
    empty_buffer();
}

void umonprint(const Matrix& m, const int* values) {
    char* p = room(MAXEL * 12 + 2);
    char* start = p;
    for (int a = 0; a <= m.siz; ++a) p = put_blank_int(p, values[a]);
    *p++ = '\n';
    out.used += static_cast<std::size_t>(p - start);
}

void udyprint(const Matrix& m, const int (*table)[MAXEL]) {
    char* p = room(MAXEL * MAXEL * 12 + 2);
    char* start = p;
    for (int a = 0; a <= m.siz; ++a)
        for (int b = 0; b <= m.siz; ++b) p = put_blank_int(p, table[a][b]);
    *p++ = '\n';
    out.used += static_cast<std::size_t>(p - start);
}

void unullprint(const Matrix&, int value) {
    char line[20];
    char* p = put_blank_int(line, value);
    *p++ = '\n';
    put(line + 1, static_cast<std::size_t>(p - line - 1)); // no blank before it
}

void usizprint(const Matrix& m) {
    char line[20];
    char* p = put_blank_int(line, m.siz);
    *p++ = '\n';
    put(line, static_cast<std::size_t>(p - line));
}

void unegprint(const Matrix& m) {
    if (climbs(pnegno)) {
        end_mark(m);
        usizprint(m);
    }
    umonprint(m, m.neg);
}

void uordprint(const Matrix& m) {
    if (climbs(pordno)) {
        end_mark(m);
        if (has_neg(m))
            unegprint(m);
        else
            usizprint(m);
    }
    udyprint(m, m.ord);
}

void udesprint(const Matrix& m) {
    if (climbs(pdesno)) {
        end_mark(m);
        uordprint(m);
    }
    umonprint(m, m.des);
}

void uC_print(const Matrix& m) {
    if (climbs(pmatno)) {
        end_mark(m);
        udesprint(m);
    }
    udyprint(m, m.aro);
}

void ubox_print(const Matrix& m) {
    if (climbs(pboxno)) {
        end_mark(m);
        uC_print(m);
    }
    umonprint(m, m.box);
}

void uu_print(const Matrix& m, int k) {
    if (k < 0) {
        if (has_box(m))
            ubox_print(m);
        else
            uC_print(m);
        return;
    }
    if (climbs(pmatplus[k])) {
        end_mark(m);
        uu_print(m, k - 1);
    }
    switch (m.conarity[k]) {
    case 0:
        unullprint(m, m.connull[k]);
        break;
    case 1:
        umonprint(m, m.conmon[k]);
        break;
    case 2:
        udyprint(m, m.condy[k]);
        break;
    default:
        break;
    }
}
