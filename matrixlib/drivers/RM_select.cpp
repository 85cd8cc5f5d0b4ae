// The selection driver as programs call it: standard input and output set
// up, then the run on one thread or on several.
#include "drivers/RM_select.h"

#include "drivers/internal/RM_phases.h"
#include "drivers/internal/RM_select_serial.h"

#include <cstdio>

namespace {

// Standard output gathers the printed tables in one large buffer.
void buffer_stdout() {
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
}

} // namespace

void selectmats(Predicate predicate, PrintMode mode) {
    buffer_stdout();
    Input in;
    input_stdin(in);
    select_from(in, predicate, mode);
    input_close(in);
}

SelectTotals selectmats_threads(Predicate predicate, PrintMode mode, int threads, HeaderHook hook,
                                FusionUse fusion) {
    SelectTotals totals;
    buffer_stdout();
    Input in;
    input_stdin(in);
    in.fusion = mode == PrintMode::stream ? fusion : FusionUse::always;
    if (threads <= 1)
        select_from(in, predicate, mode, hook, &totals);
    else
        select_parallel(in, predicate, mode, threads, hook, &totals);
    input_close(in);
    return totals;
}

bool select_staged(Input& in, const StagedPredicate& staged, PrintMode mode, int threads) {
    if (threads <= 1) return select_staged_loop(in, staged, mode);
    Judge judge;
    judge.staged = &staged;
    return run_phases(in, judge, mode, threads, nullptr, true, nullptr);
}
