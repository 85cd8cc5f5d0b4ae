// isosel: keeps the first matrix of each isomorphism class of standard input,
// in stream order; -x keeps the copies instead, each labelled with the
// position of the first of its class; -C writes the kept matrices in their
// canonical numbering; -c prints only how many are kept.
#include "algebra/canonical.h"
#include "algebra/iso_classes.h"
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "parallel/RM_cores.h"
#include "reader/RM_derived.h"
#include "reader/RM_input.h"
#include "record/RM.h"
#include "record/RM_levels.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#define USAGE "usage: isosel [-u|-p|-P|-t|-c] [-x] [-C] [-j N] [-v] [INFILE [OUTFILE]]"

// isosel's own rows: a line more for -v, and -C.
const OptionRow<CommandLine> isosel_rows[] = {
    text_row<CommandLine>("(-c: the classes; with -x, the copies)"),
    flag_row<CommandLine>('C', &CommandLine::canonical,
                          "write each kept matrix in its canonical numbering"),
};

const Program<CommandLine> program{
    {"isosel", USAGE,
     "Keeps the first matrix of each isomorphism class, in stream order: two\n"
     "matrices are isomorphic when a permutation of the elements carries every\n"
     "table of one onto the other's. With -p and -t a copy kept by -x is labelled\n"
     "with the position of the first matrix of its class.\n",
     "isosel", -1, nullptr, true},
    {{14, SELECTION_ROWS<CommandLine>},
     {14, isosel_rows},
     {14, HELP_ROWS<CommandLine>},
     {14, FILE_ROWS<CommandLine>}}};

namespace {

// The matrices written in their canonical numbering: the written counters
// follow what was written, not what was read, since two matrices that share
// an order in the input may not share it once renumbered.
struct CanonicalWriter {
    ProducedStream stream;
    std::unique_ptr<Matrix> next = mat_initial();

    void write(const Matrix& m, const CanonicalForm& form, PrintMode mode) {
        renumber(m, form.number, *next);
        if (mode != PrintMode::stream) {
            derive_lattice(*next);
            derive_truth(*next);
            derive_fusion(*next);
        }
        write_produced(stream, next, mode);
    }
};

// What the judge leaves for the matrix: its canonical numbering (MAXEL
// bytes), then its key.
void judge_matrix(Matrix& m, std::vector<std::uint8_t>& found) {
    IsoTables tables = iso_tables(m);
    CanonicalForm form = canonical_form(tables);
    static_assert(sizeof form.number == MAXEL);
    std::vector<std::uint8_t> key;
    renumbered_key(tables, form.number, key);
    found.assign(form.number, form.number + MAXEL);
    found.insert(found.end(), key.begin(), key.end());
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    const auto start = std::chrono::steady_clock::now();
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    // With -c nothing is printed until the count.
    const PrintMode mode = line.count ? PrintMode::nothing : line.mode;
    // The isomorphism reads the fusion where it does not residuate (the
    // header's operations only); the printed tables show every one.
    in.fusion = prints_tables(mode) ? FusionUse::always : FusionUse::when_has_fus;
    IsoClasses classes;
    CanonicalWriter writer;
    std::vector<std::uint8_t> key;
    long long kept = 0, totals_read = 0;
    StagedPredicate staged;
    staged.judge = judge_matrix;
    staged.decide = [&](Matrix& m, const std::vector<std::uint8_t>& found) {
        totals_read = m.totread;
        key.assign(found.begin() + MAXEL, found.end());
        const long long first = find_or_add(classes, key, m.totread);
        if ((first != 0) != line.invert) return 0;
        ++kept;
        if (first != 0) std::snprintf(m.note, sizeof m.note, "Isomorphic to matrix %lld", first);
        return 1;
    };
    if (line.canonical && !line.count)
        staged.print = [&](Matrix& m, const std::vector<std::uint8_t>& found,
                           PrintMode print_mode) {
            CanonicalForm form;
            form.n = m.siz + 1;
            std::copy(found.begin(), found.begin() + MAXEL, form.number);
            writer.write(m, form, print_mode);
        };
    select_staged(in, staged, mode, thread_count(line.threads));
    if (line.count && !in.failed) std::printf("%lld\n", kept);
    flush_output();
    abort_if_failed(in);
    input_close(in);
    const long long read = totals_read;
    int status = close_output();
    if (line.summary) write_summary(program.spec.name, read, kept, start);
    return status;
}
