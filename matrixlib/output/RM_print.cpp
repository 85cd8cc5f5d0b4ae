// The print dispatcher: loads the print counters, writes what goes before the
// first matrix of a mode, hands the matrix to its printer family and adds the
// label trailer.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

#include <cstdio>

// Constant-initialised: no guard on the way of every matrix.
constinit Printer standard_output_printer;

namespace {

void load_counters(Printer& p, const Matrix& m, int print_counter) {
    if (print_counter != 0 && print_counter != 1)
        Abort("Unrecognised print_counter mode: %d", print_counter);
    const bool written = print_counter == 0;
    p.negno = written ? m.negno_out : m.negno_in;
    p.ordno = written ? m.ordno_out : m.ordno_in;
    p.desno = written ? m.desno_out : m.desno_in;
    p.matno = written ? m.matno_out : m.matno_in;
    p.boxno = written ? m.boxno_out : m.boxno_in;
    for (int k = 0; k < m.ncon; ++k) p.plus[k] = written ? m.plusno_out[k] : m.plusno_in[k];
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

int printmat(Printer& p, Matrix& m, PrintMode mode, int print_counter, FILE* stream) {
    if (mode == PrintMode::stream && uu_print_deepest(p, m, print_counter)) return 0;
    load_counters(p, m, print_counter);
    switch (mode) {
    case PrintMode::nothing:
        break;
    case PrintMode::plain:
        pu_print(p, m, stream);
        if (has_label(m)) plain_label(m, stream);
        break;
    case PrintMode::stream:
        if (m.totwritten == 1) write_header(p, m);
        uu_print(p, m);
        break;
    case PrintMode::tex:
        if (m.totwritten == 1) tex_header();
        tex_uprint(p, m);
        if (has_label(m)) tex_mystuff(m);
        break;
    case PrintMode::full: {
        // The full view: every level of every matrix, headed by the
        // matrix's position in the input. That is the number that the pair
        // programs' "mN", isosel's labels and matcat -p use.
        load_counters(p, m, 1);
        std::fprintf(stream, "\n\n Matrix m%lld\n", m.totread);
        const int single = p.singlematrix;
        p.singlematrix = 1;
        pu_print(p, m, stream);
        p.singlematrix = single;
        if (has_label(m)) plain_label(m, stream);
        break;
    }
    default:
        Abort("Unrecognised print mode: %d", static_cast<int>(mode));
    }
    // The stream writer checks its own writes; these went through stdio.
    if (mode != PrintMode::stream && stream == stdout) check_output();
    return 0;
}

void write_trailer(const Matrix& m, PrintMode mode) {
    write_trailer(standard_printer(), m, mode);
}

void write_fault_trailer(const Matrix& m, PrintMode mode) {
    Printer& p = standard_printer();
    switch (mode) {
    case PrintMode::plain:
    case PrintMode::full:
        std::fprintf(stdout, "\n\n Total read: %lld\n Total written: %lld\n\n%s\n\n", m.totread,
                     m.totwritten, FAULTY_INPUT);
        break;
    case PrintMode::stream:
        // No end marks: every reader after this one fails at the open levels.
        flush_stream_writer(p);
        break;
    case PrintMode::tex:
        if (m.totwritten == 0) tex_header();
        std::fprintf(stdout, "\n\n%s\n\n\\end{document}\n", FAULTY_INPUT);
        break;
    default:
        break;
    }
}

void write_trailer(Printer& p, const Matrix& m, PrintMode mode) {
    switch (mode) {
    case PrintMode::plain:
    case PrintMode::full:
        std::fprintf(stdout, "\n\n Total read: %lld\n Total written: %lld\n\n", m.totread,
                     m.totwritten);
        break;
    case PrintMode::stream:
        uend_print(p, m);
        break;
    case PrintMode::tex:
        // With no matrix written the preamble is not out yet; without it the
        // document would not compile.
        if (m.totwritten == 0) tex_header();
        std::fputs("\n\n\\end{document}\n", stdout);
        break;
    default:
        break;
    }
}
