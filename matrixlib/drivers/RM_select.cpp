// The selection driver: read, ask, count, print, and close the output so that
// it stays well formed even when the input was not.
#include "drivers/RM_select.h"

#include "cli/RM_cmdline.h"
#include "reader/RM_input.h"
#include "drivers/RM_invert.h"
#include "record/RM_levels.h"
#include "output/RM_output.h"

#include <chrono>
#include <cstdio>

void select_loop(Input& in, Predicate predicate, int mode, HeaderHook hook, SelectTotals* totals) {
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    m.totwritten = 0;
    read_header(in, m);
    if (hook != nullptr && !in.failed && !in.no_header) hook(m);
    int more = in.failed ? 0 : newsiz(in, m);
    while (more == 1 && select_one(m, predicate, mode)) more = newcase(in, m);
    if (totals != nullptr) *totals = {m.totread, m.totwritten};
    write_trailer(m, mode);
    flush_output();
}

void select_from(Input& in, Predicate predicate, int mode, HeaderHook hook, SelectTotals* totals) {
    select_loop(in, predicate, mode, hook, totals);
    abort_if_failed(in);
}

void selectmats(Predicate predicate, int mode) {
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    select_from(in, predicate, mode);
    input_close(in);
}

int run_selection(const CommandLine& line, const ProgramSpec& program, Predicate predicate,
                  HeaderHook hook, FusionUse fusion) {
    const auto start = std::chrono::steady_clock::now();
    // With -c nothing is printed (print mode 0) until the count.
    const int mode = line.count ? 0 : line.mode;
    SelectTotals totals = selectmats_threads(line.invert ? inverted(predicate) : predicate, mode,
                                             thread_count(line.threads), hook, fusion);
    if (line.count) std::printf("%lld\n", totals.written);
    int status = close_output();
    if (line.summary) write_summary(program.name, totals.read, totals.written, start);
    return status;
}

int selection_main(int argc, char** argv, const ProgramSpec& program, Predicate predicate,
                   FusionUse fusion) {
    CommandLine line = parse_command_line(argc, argv, program);
    return run_selection(line, program, predicate, nullptr, fusion);
}
