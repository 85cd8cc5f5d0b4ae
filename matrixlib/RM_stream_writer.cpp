// Print mode 2: the accepted matrices as a matrix stream again, each written
// from the highest level that changed since the previous written matrix. Lines
// are formatted into one buffer and written with one call each.
#include "RM.h"
#include "RM_format.h"
#include "RM_output.h"

#include <cstdio>

namespace {

void end_mark(const Matrix& m) {
    if (m.totwritten > 1) std::fwrite(" -1\n", 1, 4, stdout);
}

bool climbs(int counter) {
    return counter == 1 || singlematrix == 1;
}

} // namespace

void write_header(const Matrix& m) {
    for (int f : m.flags) std::fprintf(stdout, " %d", f);
    std::fprintf(stdout, "\n %d", m.ncon);
    for (int i = 0; i < m.ncon; ++i) std::fprintf(stdout, " %d %s", m.conarity[i], m.conname[i]);
    std::fputc('\n', stdout);
}

void umonprint(const Matrix& m, const int* values) {
    char line[MAXEL * 12 + 2];
    char* p = line;
    for (int a = 0; a <= m.siz; ++a) p = put_blank_int(p, values[a]);
    *p++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(p - line), stdout);
}

void udyprint(const Matrix& m, const int (*table)[MAXEL]) {
    char line[MAXEL * MAXEL * 12 + 2];
    char* p = line;
    for (int a = 0; a <= m.siz; ++a)
        for (int b = 0; b <= m.siz; ++b) p = put_blank_int(p, table[a][b]);
    *p++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(p - line), stdout);
}

void unullprint(const Matrix&, int value) {
    std::fprintf(stdout, "%d\n", value);
}

void usizprint(const Matrix& m) {
    std::fprintf(stdout, " %d\n", m.siz);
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
