// Matrix numbers: the number of elements, then the print counters from the
// negation level (when the stream has one) down to the printed level.
#include "RM.h"
#include "RM_output.h"

#include <cstdio>

void neg_number(const Matrix& m, FILE* stream) {
    std::fprintf(stream, "%d.%d", m.siz + 1, pnegno);
}

void ord_number(const Matrix& m, FILE* stream) {
    if (has_neg(m))
        neg_number(m, stream);
    else
        std::fprintf(stream, "%d", m.siz + 1);
    std::fprintf(stream, ".%d", pordno);
}

void des_number(const Matrix& m, FILE* stream) {
    ord_number(m, stream);
    std::fprintf(stream, ".%d", pdesno);
}

void C_number(const Matrix& m, FILE* stream) {
    des_number(m, stream);
    std::fprintf(stream, ".%d", pmatno);
}

void box_number(const Matrix& m, FILE* stream) {
    C_number(m, stream);
    std::fprintf(stream, ".%d", pboxno);
}

void u_number(const Matrix& m, int k, FILE* stream) {
    if (k >= 1)
        u_number(m, k - 1, stream);
    else if (has_box(m))
        box_number(m, stream);
    else
        C_number(m, stream);
    std::fprintf(stream, ".%d", pmatplus[k]);
}
