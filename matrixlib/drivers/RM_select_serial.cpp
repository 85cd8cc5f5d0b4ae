// The selection driver on one thread: read, ask, count, print, and close the
// output so that it stays well formed even when the input was not.
#include "drivers/internal/RM_select_serial.h"

#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM_increment.h"

#include <chrono>
#include <cstdio>

// Runs a stream of matrices through a predicate on the calling thread, either a plain one or one
// staged as judge, then decide. Both loops reuse a single Matrix, whose counters build up over the
// run, and take turns between a verdict and newcase until the input ends or a verdict is -1. They
// then write a trailer and flush. In the staged form, found passes from judge to decide and print.
bool select_one_staged(Matrix& m, const StagedPredicate& staged, PrintMode mode,
                       std::vector<std::uint8_t>& found, std::int64_t* judge_ns) {
    ++m.totread;
    clear_label(m);
    if (judge_ns == nullptr) {
        staged.judge(m, found);
    } else {
        auto t0 = std::chrono::steady_clock::now();
        staged.judge(m, found);
        *judge_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now() - t0)
                         .count();
    }
    int verdict = staged.decide(m, found);
    // The matrix that stops the run stays counted in totread, but is neither counted as written
    // nor printed.
    if (verdict == -1) return false;
    if (verdict == 1) {
        ++m.totwritten;
        // A staged print replaces both increment_ok and printmat; totwritten has gone up either
        // way.
        if (staged.print) {
            staged.print(m, found, mode);
        } else {
            increment_ok(m);
            printmat(m, mode, 0, stdout);
        }
    }
    return true;
}

void select_loop(Input& in, Predicate predicate, PrintMode mode, HeaderHook hook,
                 SelectTotals* totals) {
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    m.totwritten = 0;
    read_header(in, m);
    if (hook != nullptr && !in.failed && !in.no_header) hook(m);
    // After a failed header the loop body never runs, yet the totals and the fault trailer still
    // follow.
    int more = in.failed ? 0 : newsiz(in, m);
    while (more == 1 && select_one(m, predicate, mode)) more = newcase(in, m);
    if (totals != nullptr) *totals = {m.totread, m.totwritten};
    if (in.failed)
        write_fault_trailer(m, mode);
    else
        write_trailer(m, mode);
    flush_output();
}

void select_from(Input& in, Predicate predicate, PrintMode mode, HeaderHook hook,
                 SelectTotals* totals) {
    select_loop(in, predicate, mode, hook, totals);
    // Checked only after the loop has flushed, so matrices accepted before a fault are written out
    // first.
    abort_if_failed(in);
}

bool select_staged_loop(Input& in, const StagedPredicate& staged, PrintMode mode) {
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = m.totwritten = 0;
    read_header(in, m);
    std::vector<std::uint8_t> found;
    bool stopped = false;
    // The break skips newcase, so nothing is read past the matrix that stopped the run.
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m))
        if (!select_one_staged(m, staged, mode, found, nullptr)) {
            stopped = true;
            break;
        }
    // A stop by the predicate takes the ordinary trailer, whatever in.failed says.
    if (in.failed && !stopped)
        write_fault_trailer(m, mode);
    else
        write_trailer(m, mode);
    flush_output();
    return stopped;
}
