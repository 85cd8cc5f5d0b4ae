// A program's command line turned into a run of a driver.
#include "cli/RM_driver_options.h"

#include "drivers/RM_invert.h"
#include "output/RM_output.h"
#include "parallel/RM_cores.h"

#include <chrono>
#include <cstdio>

int run_selection(const CommandLine& line, const ProgramInfo& program, Predicate predicate,
                  HeaderHook hook, FusionUse fusion) {
    const auto start = std::chrono::steady_clock::now();
    // With -c nothing is printed until the count.
    const PrintMode mode = line.count ? PrintMode::nothing : line.mode;
    SelectTotals totals = selectmats_threads(line.invert ? inverted(predicate) : predicate, mode,
                                             thread_count(line.threads), hook, fusion);
    // The count is printed ahead of close_output, so it is part of the output whose status is
    // returned.
    if (line.count) std::printf("%lld\n", totals.written);
    int status = close_output();
    if (line.summary) write_summary(program.name, totals.read, totals.written, start);
    return status;
}

int selection_main(int argc, char** argv, const Program<CommandLine>& program, Predicate predicate,
                   FusionUse fusion) {
    // A bad option, --help or --version ends the program inside this call, so the run below needs
    // no check of its own.
    CommandLine line = parse_command_line(argc, argv, program);
    return run_selection(line, program.info, predicate, nullptr, fusion);
}

PairOptions pair_options(const CommandLine& line) {
    PairOptions o;
    // Handed on as given, 0 without -j; run_selection passes it through thread_count first.
    o.threads = line.threads;
    // Without -r these are 0 and 1, which leaves no outer matrix out; -r 2/5 gives 2 and 5, and
    // read_split refuses 5/5.
    o.residue = line.residue;
    o.modulus = line.modulus;
    o.progress = !line.quiet;
    o.end_mark = line.end_mark;
    return o;
}
