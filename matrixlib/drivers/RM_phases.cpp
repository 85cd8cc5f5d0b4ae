// The selection on threads as a run of phases: a serial phase while the
// predicate is cheap or the threads are slower, a parallel phase while they
// pay. drivers/internal/RM_pace.h says when a run moves between them.
#include "drivers/internal/RM_phases.h"

#include "drivers/internal/RM_pace.h"
#include "drivers/internal/RM_parallel_phase.h"
#include "drivers/internal/RM_select_serial.h"
#include "reader/RM_derived.h"
#include "record/RM_levels.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// From eight elements on (tables of 64 cells and more), the text is made
// into values on another thread (input_feed), so that the reading thread,
// serial or the threads' producer, only walks the levels. For smaller
// matrices the reading thread's own scan of a few bytes costs less than
// taking their values from another core.
constexpr int FEED_SIZ = 7;
void feed_if_large(Input& in, const Matrix& m, const Pace& pace) {
    if (in.feed == nullptr && pace.feed_threads > 0 && m.siz >= FEED_SIZ && !in.failed)
        input_feed(in, pace.feed_threads);
}

// A serial phase: from the matrix in m (read, not judged) on, until the
// stream ends, the predicate stops it, or the timings say the rest goes to
// the threads. Then m holds the next matrix, read and not judged.
// `one(ns)` takes the matrix in m through the driver, adding the
// predicate's time to *ns when ns is set; false when the predicate stopped
// the run. Between two timed matrices the loop is the one-thread loop.
template <typename One> PhaseEnd serial_phase_with(Input& in, Matrix& m, Pace& pace, One&& one) {
    std::int64_t timings[TIMINGS];
    int samples = 0, cheap = 0;
    std::uint32_t stride = STRIDE;
    // The stretch since the last decision: its matrices and its start.
    auto stretch_start = std::chrono::steady_clock::now();
    std::size_t stretch = 0, done = 0;
    for (;;) {
        std::int64_t ns = 0;
        if (!one(&ns)) return PhaseEnd::stopped;
        // The parallel phase that may take over from the next matrix reads
        // which levels it brought.
        in.highest_new = 1 << 30;
        if (newcase(in, m) != 1) return PhaseEnd::ended;
        timings[samples++] = ns;
        if (samples == TIMINGS) {
            samples = 0;
            feed_if_large(in, m, pace);
            const auto now = std::chrono::steady_clock::now();
            const std::int64_t stretch_ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - stretch_start).count();
            const SerialDecision d = weigh_serial_stretch(pace, timings, stretch_ns, stretch, done);
            stretch_start = now;
            stretch = 0;
            if (d.to_threads) return PhaseEnd::to_threads;
            if (d.cheap && ++cheap == CHEAP_DECISIONS) stride = RARE_STRIDE;
        }
        for (std::uint32_t k = 1; k < stride; ++k) {
            if (!one(nullptr)) return PhaseEnd::stopped;
            if (newcase(in, m) != 1) return PhaseEnd::ended;
        }
        stretch += stride;
        done += stride;
    }
}

PhaseEnd serial_phase(Input& in, Matrix& m, const Judge& judge, PrintMode mode, Pace& pace) {
    if (judge.staged != nullptr) {
        std::vector<std::uint8_t> found;
        return serial_phase_with(in, m, pace, [&](std::int64_t* ns) {
            return select_one_staged(m, *judge.staged, mode, found, ns);
        });
    }
    return serial_phase_with(
        in, m, pace, [&](std::int64_t* ns) { return select_one(m, judge.predicate, mode, ns); });
}

} // namespace

bool run_phases(Input& in, const Judge& judge, PrintMode mode, int threads, HeaderHook hook,
                bool measure_first, SelectTotals* totals) {
    std::unique_ptr<Matrix> reader_owner = mat_initial();
    Matrix& rm = *reader_owner;
    rm.totread = rm.totwritten = 0;
    Pace pace;
    read_header(in, rm);
    if (hook != nullptr && !in.failed && !in.no_header) hook(rm);
    PhaseEnd end = in.failed || newsiz(in, rm) != 1 ? PhaseEnd::ended : PhaseEnd::to_threads;
    pace.feed_threads = threads > 1 ? 1 : 0;
    if (end == PhaseEnd::to_threads && measure_first) end = serial_phase(in, rm, judge, mode, pace);
    while (end == PhaseEnd::to_threads) {
        end = parallel_phase(in, rm, judge, mode, threads, pace, measure_first);
        if (end != PhaseEnd::to_serial) break;
        // rm holds the last matrix judged: read the next, with every derived
        // table, since the reader derived none while the threads ran.
        in.highest_new = 1 << 30;
        if (newcase(in, rm) != 1) {
            end = PhaseEnd::ended;
            break;
        }
        derive_lattice(rm);
        derive_truth(rm);
        if (in.derive_fusion) derive_fusion(rm);
        end = serial_phase(in, rm, judge, mode, pace);
    }
    // Nothing more is read: the feed's thread ends here, before a fault
    // ends the program.
    input_end_feed(in);
    if (totals != nullptr) *totals = {rm.totread, rm.totwritten};
    // A fault met after the predicate stopped the run is not reported: the
    // single-threaded driver would not have read that far.
    if (in.failed && end != PhaseEnd::stopped)
        write_fault_trailer(rm, mode);
    else
        write_trailer(rm, mode);
    flush_output();
    return end == PhaseEnd::stopped;
}

bool select_parallel_loop(Input& in, Predicate predicate, PrintMode mode, int threads,
                          HeaderHook hook, bool measure_first, SelectTotals* totals) {
    Judge judge;
    judge.predicate = predicate;
    return run_phases(in, judge, mode, threads, hook, measure_first, totals);
}

void select_parallel(Input& in, Predicate predicate, PrintMode mode, int threads, HeaderHook hook,
                     SelectTotals* totals) {
    // A fault the reader met after a predicate stopped the run is not reported:
    // the single-threaded driver would not have read that far.
    if (!select_parallel_loop(in, predicate, mode, threads, hook, true, totals))
        abort_if_failed(in);
}
