// isosel: keeps the first matrix of each isomorphism class of standard input,
// in stream order; -x keeps the copies instead, each labelled with the
// position of the first of its class; -C writes the kept matrices in their
// canonical numbering; -c prints only how many are kept.
#include "algebra/iso_select.h"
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

// isosel's own rows: what -c counts, and -C.
const OptionRow<CommandLine> isosel_rows[] = {
    flag_row<CommandLine>('C', &CommandLine::canonical,
                          "write each kept matrix in its canonical numbering"),
    text_row<CommandLine>("With -c the count is of the classes (with -x, of the copies).", true),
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
    IsoSelection selection;
    selection.copies = line.invert;
    selection.canonical = line.canonical && !line.count;
    select_staged(in, iso_predicate(selection), mode, thread_count(line.threads));
    if (line.count && !in.failed) std::printf("%lld\n", selection.kept);
    flush_output();
    abort_if_failed(in);
    input_close(in);
    const long long read = selection.read;
    int status = close_output();
    if (line.summary) write_summary(program.info.name, read, selection.kept, start);
    return status;
}
