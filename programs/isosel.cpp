// isosel: keeps the first matrix of each isomorphism class of standard input,
// in stream order; -x keeps the copies instead, each labelled with the
// position of the first of its class; -C writes the kept matrices in their
// canonical numbering; -c prints only how many are kept.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_derived.h"
#include "RM_input.h"
#include "RM_levels.h"
#include "RM_output.h"
#include "canonical.h"
#include "iso_classes.h"

#include <cstdio>
#include <memory>

#define USAGE "usage: isosel [-u|-p|-t|-c] [-x] [-C] [-j N] [INFILE [OUTFILE]]"

const ProgramSpec program{
    "isosel",
    USAGE,
    USAGE "\n"
          "Keeps the first matrix of each isomorphism class, in stream order: two\n"
          "matrices are isomorphic when a permutation of the elements carries every\n"
          "table of one onto the other's. With -p and -t a copy kept by -x is labelled\n"
          "with the position of the first matrix of its class.\n"
          "Options:\n" SELECTION_OPTIONS_USAGE
          "  -c          print only the number of matrices kept (the classes; with -x,\n"
          "              the copies)\n"
          "  -C          write each kept matrix in its canonical numbering\n" HELP_OPTIONS_USAGE
              FILES_USAGE "See isosel(1) and matrixstream(5).\n",
    OPT_MODES | OPT_THREADS | OPT_INVERT | OPT_FILES | OPT_COUNT | OPT_CANONICAL,
    -1,
    nullptr,
    false};

namespace {

// The matrices written in their canonical numbering: the written counters
// follow what was written, not what was read, since two matrices that share
// an order in the input may not share it once renumbered.
struct CanonicalWriter {
    std::unique_ptr<Matrix> last = mat_initial(), next = mat_initial();
    bool any = false;

    void write(const Matrix& m, const CanonicalForm& form, int mode) {
        renumber(m, form.number, *next);
        if (mode != 2) {
            derive_lattice(*next);
            derive_truth(*next);
            derive_fusion(*next);
        }
        if (any) copy_written_counters(*last, *next);
        forget_written_below(*next, any ? highest_changed_level(*last, *next) : L_SIZ);
        increment_ok(*next);
        printmat(*next, mode, 0, stdout);
        last.swap(next);
        any = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    // The isomorphism reads no derived table; the printed tables of modes 1
    // and 3 show them all.
    in.fusion = line.mode == 2 || line.count ? FusionUse::never : FusionUse::always;
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = m.totwritten = 0;
    read_header(in, m);
    IsoClasses classes;
    CanonicalWriter writer;
    std::vector<std::uint8_t> key;
    long long kept = 0;
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        clear_label(m);
        IsoTables tables = iso_tables(m);
        CanonicalForm form = canonical_form(tables);
        renumbered_key(tables, form.number, key);
        const long long first = find_or_add(classes, key, m.totread);
        if ((first != 0) != line.invert) continue;
        ++kept;
        if (line.count) continue;
        if (first != 0) std::snprintf(m.note, sizeof m.note, "Isomorphic to matrix %lld", first);
        ++m.totwritten;
        if (line.canonical) {
            writer.write(m, form, line.mode);
        } else {
            increment_ok(m);
            printmat(m, line.mode, 0, stdout);
        }
    }
    if (line.count) {
        if (!in.failed) std::printf("%lld\n", kept);
    } else {
        write_trailer(m, line.mode);
    }
    flush_output();
    abort_if_failed(in);
    input_close(in);
    return close_output();
}
