// The print dispatcher: loads the print counters, writes what goes before the
// first matrix of a mode, hands the matrix to its printer family and adds the
// label trailer.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

#include <cstdio>

long long pnegno, pordno, pdesno, pmatno, pboxno;
long long pmatplus[MAXCON];
int singlematrix;

namespace {

void load_counters(const Matrix& m, int print_counter) {
    if (print_counter != 0 && print_counter != 1)
        Abort("Unrecognised print_counter mode: %d", print_counter);
    const bool written = print_counter == 0;
    pnegno = written ? m.negno_out : m.negno_in;
    pordno = written ? m.ordno_out : m.ordno_in;
    pdesno = written ? m.desno_out : m.desno_in;
    pmatno = written ? m.matno_out : m.matno_in;
    pboxno = written ? m.boxno_out : m.boxno_in;
    for (int k = 0; k < m.ncon; ++k) pmatplus[k] = written ? m.plusno_out[k] : m.plusno_in[k];
}

bool has_label(const Matrix& m) {
    return m.note[0] != 0 || m.note_values[0] != -1;
}

void plain_label(const Matrix& m, FILE* stream) {
    std::fprintf(stream, "\n %s", m.note);
    for (int k = 0; k < NOTEVALS && m.note_values[k] != -1; ++k)
        std::fprintf(stream, " %d", m.note_values[k]);
    std::fputc('\n', stream);
}

} // namespace

int printmat(Matrix& m, int mode, int print_counter, FILE* stream) {
    if (mode == 2 && uu_print_deepest(m, print_counter)) return 0;
    load_counters(m, print_counter);
    switch (mode) {
    case 0:
        break;
    case 1:
        pu_print(m, stream);
        if (has_label(m)) plain_label(m, stream);
        break;
    case 2:
        if (m.totwritten == 1) write_header(m);
        uu_print(m);
        break;
    case 3:
        if (m.totwritten == 1) tex_header();
        tex_uprint(m);
        if (has_label(m)) tex_mystuff(m);
        break;
    case 4:
        // The full view: every level of every matrix, headed by the
        // matrix's position in the input, the number that the pair programs'
        // "mN", isosel's labels and matcat -p use.
        load_counters(m, 1);
        std::fprintf(stream, "\n\n Matrix m%lld\n", m.totread);
        singlematrix = 1;
        pu_print(m, stream);
        singlematrix = 0;
        if (has_label(m)) plain_label(m, stream);
        break;
    default:
        Abort("Unrecognised print mode: %d", mode);
    }
    // The stream writer checks its own writes; these went through stdio.
    if (mode != 2 && stream == stdout) check_output();
    return 0;
}

void write_trailer(const Matrix& m, int mode) {
    switch (mode) {
    case 1:
    case 4:
        std::fprintf(stdout, "\n\n Total read: %lld\n Total written: %lld\n\n", m.totread,
                     m.totwritten);
        break;
    case 2:
        uend_print(m);
        break;
    case 3:
        // With no matrix written the preamble is not out yet; without it the
        // document would not compile.
        if (m.totwritten == 0) tex_header();
        std::fputs("\n\n\\end{document}\n", stdout);
        break;
    default:
        break;
    }
}
