// The selection driver on several threads, for predicates that depend on
// nothing but their matrix. The ordered engine's producer reads and packs runs
// of consecutive matrices into slots; workers run the predicate on their own
// copies; this thread takes the verdicts in stream order and does everything the single-threaded
// driver does with them: the counters, increment_ok, printmat, the trailer.
// The written counters are replayed: the reader zeroes the written counter of
// every level below the highest level with a new entry, and increment_ok then
// raises them, exactly in the order of the single-threaded run. So standard
// output is the single-threaded output byte for byte.
#include "drivers/RM_select.h"

#include "reader/RM_derived.h"
#include "reader/RM_input.h"
#include "record/RM_levels.h"
#include "parallel/RM_ordered.h"
#include "output/RM_output.h"
#include "drivers/RM_pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The run goes in phases. A serial phase sends matrices through the
// single-threaded driver while it times the predicate on every eighth
// matrix (every 1024th once it has long been cheap). Handing a matrix to
// another thread costs the reading thread its packing and the printing
// thread its unpacking, some hundreds of nanoseconds whatever the
// predicate, and the reading and the printing stay on one thread each; so
// threads pay only when the predicate alone costs well above that (a
// predicate of 1.4 microseconds on chains of 16 elements, as costly as
// their reading, ran slower on threads). When 64 new timings come to over
// 2 microseconds a matrix (see trimmed_mean), a parallel phase takes over
// from the next matrix. It times every predicate on the workers, and when
// the last 1024 come to under half that, the matrices in the window are
// finished and a serial phase takes over again: a stream whose matrices
// change in cost is run the cheaper way in each part.
//
// The phases weigh the whole pipeline too, by the clock at their checks
// (once in 512 matrices on one thread, once in 256 on the threads). When
// the last 1024 matrices on the threads took at least as long a matrix as
// the serial phase's last stretch, as on a machine whose cores are busy or
// too few for the reader, the printer and the workers, a serial phase takes
// over on trial: the load may have changed since that stretch, and the
// matrices may cost more than those of it, so its own first stretch is
// timed against the threads' last. When one thread is slower after all,
// the threads take over again at once (and may end on cost after RECENT
// matrices, as the phase before them would have), and weigh their pace
// again only after twice as many matrices as before; when it is faster,
// the threads come back only after a serial stretch twice as long as the
// last (see Pace). Either way the share of a run that goes the slower way
// is bounded.
constexpr std::int64_t WORTH_THREADS_NS = 2000;
constexpr std::int64_t NOT_WORTH_THREADS_NS = WORTH_THREADS_NS / 2;
constexpr int TIMINGS = 64;
// A parallel phase lasts at least LEAST_PARALLEL matrices, so that starting
// the threads is paid off, and then looks every CHECK_EVERY at the last
// RECENT: a phase that ends costs a serial phase of some hundreds of
// matrices before threads can come back, so it ends only on a long cheap
// run, not on a short run of small matrices in a stream of large ones.
constexpr std::size_t LEAST_PARALLEL = 4096, CHECK_EVERY = 256, RECENT = 1024;
constexpr std::size_t CHECKS = RECENT / CHECK_EVERY;

// The mean of the timings, each counted at most CAP_NS, without the highest
// eighth: a timing stretched by the scheduler or by a page fault
// (milliseconds, where a predicate takes microseconds) decides nothing, and a
// stream whose costs are uneven is still weighed by what most of its
// matrices cost in all, as the threads would share it.
constexpr std::int64_t CAP_NS = 20000;
std::int64_t trimmed_mean(const std::int64_t* timings) {
    std::int64_t sorted[TIMINGS];
    for (int k = 0; k < TIMINGS; ++k) sorted[k] = std::min(timings[k], CAP_NS);
    constexpr int KEPT = TIMINGS - TIMINGS / 8;
    std::nth_element(sorted, sorted + KEPT, sorted + TIMINGS);
    std::int64_t sum = 0;
    for (int k = 0; k < KEPT; ++k) sum += sorted[k];
    return sum / KEPT;
}

enum class PhaseEnd { ended, stopped, to_threads, to_serial };

// What the phases learn of the run and hand on: the predicate's cost; the
// time a matrix of the serial phase's last stretch (-1 until one is
// measured); the time a matrix of the last 1024 of a parallel phase that
// ended for being slower than that, for the serial phase after it to weigh
// against its own (-1 when there is none to weigh); how many matrices a
// serial phase runs before the threads may take over, and a parallel phase
// before it weighs its pace, each doubled by a trial that went its way; and
// whether the threads resume after a trial that went theirs.
constexpr std::size_t LONGEST_BACKOFF = std::size_t{1} << 24;
struct Pace {
    std::int64_t predicate_ns = 50000;
    std::int64_t serial_ns = -1;
    std::int64_t parallel_ns = -1;
    std::size_t least_serial = 0;
    std::size_t least_weighed = LEAST_PARALLEL;
    bool resumed = false;
    // Threads to tokenise the text once the matrices are large (see
    // FEED_SIZ): one, which runs the feed's engine on its own thread. More
    // cost more than they gain: one keeps up with the reading thread, and
    // each costs its start and its wake-ups (seedsel on 10,000 chains of 16
    // elements: one 1.0 of -j 1, two 1.1).
    int feed_threads = 0;
};

// From eight elements on (tables of 64 cells and more), the text is made
// into values on other threads (input_feed), so that the reading thread,
// serial or the threads' producer, only walks the levels; for smaller
// matrices the reading thread's own scan of a few bytes costs less than
// taking their values from another core.
constexpr int FEED_SIZ = 7;
void feed_if_large(Input& in, const Matrix& m, const Pace& pace) {
    if (in.feed == nullptr && pace.feed_threads > 0 && m.siz >= FEED_SIZ && !in.failed)
        input_feed(in, pace.feed_threads);
}
// From the matrix in m (read, not judged) on, until the stream ends, the
// predicate stops it, or the timings say the rest goes to the threads; then
// m holds the next matrix, read and not judged.
// One matrix through a staged predicate on this thread, as select_one takes
// one through a plain one.
bool select_one_staged(Matrix& m, const StagedPredicate& staged, int mode,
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
    if (verdict == -1) return false;
    if (verdict == 1) {
        ++m.totwritten;
        if (staged.print) {
            staged.print(m, found, mode);
        } else {
            increment_ok(m);
            printmat(m, mode, 0, stdout);
        }
    }
    return true;
}

// The predicate of a run: a plain one, or a staged one when `staged` is set.
struct Judge {
    Predicate predicate = nullptr;
    const StagedPredicate* staged = nullptr;
};

// The serial phase times one matrix in `stride` and weighs the last TIMINGS
// timings whenever TIMINGS new ones have come in. A stream that has shown a
// cheap predicate for CHEAP_DECISIONS decisions in a row is looked at again
// only now and then (one matrix in RARE_STRIDE), so that a long serial run
// pays next to nothing for the choice.
constexpr std::uint32_t STRIDE = 8, RARE_STRIDE = 1024;
constexpr int CHEAP_DECISIONS = 16;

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
            pace.predicate_ns = trimmed_mean(timings);
            const auto now = std::chrono::steady_clock::now();
            pace.serial_ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - stretch_start).count() /
                static_cast<std::int64_t>(stretch);
            stretch_start = now;
            stretch = 0;
            pace.resumed = false;
            if (pace.parallel_ns >= 0) {
                // On trial after threads that were slower: the longer wait
                // goes to the side that lost.
                pace.resumed = pace.serial_ns > pace.parallel_ns;
                if (pace.resumed)
                    pace.least_weighed = std::min(2 * pace.least_weighed, LONGEST_BACKOFF);
                else
                    pace.least_serial = pace.least_serial == 0
                                            ? LEAST_PARALLEL
                                            : std::min(2 * pace.least_serial, LONGEST_BACKOFF);
                pace.parallel_ns = -1;
            }
            if (pace.predicate_ns > WORTH_THREADS_NS) {
                if (done >= pace.least_serial) return PhaseEnd::to_threads;
            } else {
                // Cheap matrices between: a later costly stretch is other
                // matrices than those the threads lost on, and may go to
                // them at once.
                pace.least_serial = 0;
                if (++cheap == CHEAP_DECISIONS) stride = RARE_STRIDE;
            }
        }
        for (std::uint32_t k = 1; k < stride; ++k) {
            if (!one(nullptr)) return PhaseEnd::stopped;
            if (newcase(in, m) != 1) return PhaseEnd::ended;
        }
        stretch += stride;
        done += stride;
    }
}

PhaseEnd serial_phase(Input& in, Matrix& m, const Judge& judge, int mode, Pace& pace) {
    if (judge.staged != nullptr) {
        std::vector<std::uint8_t> found;
        return serial_phase_with(in, m, pace, [&](std::int64_t* ns) {
            return select_one_staged(m, *judge.staged, mode, found, ns);
        });
    }
    return serial_phase_with(
        in, m, pace, [&](std::int64_t* ns) { return select_one(m, judge.predicate, mode, ns); });
}

// One matrix of a run, as the worker judged it. Its label, when the
// predicate gave it one, is kept in its run's `labels`: most matrices have
// none, and the consumer reads every entry another thread wrote.
struct Judged {
    int highest_new = 0; // the highest level it brought
    int verdict = 0;
    std::uint32_t label = 0;         // 1 + where its label begins in labels; 0: none
    std::vector<std::uint8_t> found; // what a staged predicate's judge found
};

// A label as the bytes of its note with the closing zero, then the values
// up to the first -1, each as the bytes of an int, then a -1.
void keep_label(std::vector<char>& labels, const Matrix& m, Judged& j) {
    if (m.note[0] == 0 && m.note_values[0] == -1) {
        j.label = 0;
        return;
    }
    j.label = static_cast<std::uint32_t>(labels.size()) + 1;
    const std::size_t length = strnlen(m.note, NOTELEN - 1);
    labels.insert(labels.end(), m.note, m.note + length);
    labels.push_back(0);
    for (int k = 0; k <= NOTEVALS; ++k) {
        const int v = k < NOTEVALS ? m.note_values[k] : -1;
        const char* bytes = reinterpret_cast<const char*>(&v);
        labels.insert(labels.end(), bytes, bytes + sizeof v);
        if (v == -1) break;
    }
}

void put_label(const std::vector<char>& labels, const Judged& j, Matrix& m) {
    clear_label(m);
    if (j.label == 0) return;
    const char* p = labels.data() + (j.label - 1);
    const std::size_t length = std::strlen(p);
    std::memcpy(m.note, p, length + 1);
    p += length + 1;
    for (int k = 0; k < NOTEVALS; ++k, p += sizeof(int)) {
        int v;
        std::memcpy(&v, p, sizeof v);
        if (v == -1) break;
        m.note_values[k] = v;
    }
}

// An item of the parallel phase: a run of consecutive matrices, the first
// packed whole and each later one with the levels it brought only, since
// the levels above are those of the matrix before it. A worker judges the
// run in turn on one record, so the tables that the run shares are neither
// copied nor derived again. Each slot has cache lines of its own: the
// reader fills one while a worker writes the next.
struct alignas(64) Slot {
    std::size_t first = 0; // the first matrix's number in the phase
    std::size_t count = 0;
    PackedFile packed;
    std::vector<Judged> matrices;
    std::vector<char> labels;
    std::int64_t predicate_ns = 0; // the time of the run's predicates
};

// The matrices a run holds: about 50 microseconds of predicates, so that the
// lock and the wake-ups weigh little against what they hand on (a wake-up
// for every few matrices cost more than the threads gained where the reader
// is as slow as the predicate), and at most RUN_MOST.
constexpr std::int64_t RUN_NS = 50000;
constexpr std::size_t RUN_MOST = 64;

// From the matrix in rm (read, not judged) on, on the threads. The reader
// thread only reads and packs; the calling thread replays the written
// counters and prints in stream order. At the end rm's counters are those of
// the last matrix judged, as the serial driver would have them; after
// to_serial, rm holds that matrix, and the next is still to be read.
PhaseEnd parallel_phase(Input& in, Matrix& rm, const Judge& judge, int mode, int threads,
                        Pace& pace, bool may_return) {
    const std::int64_t predicate_ns = std::max<std::int64_t>(1, pace.predicate_ns);
    const std::size_t least_parallel = pace.resumed ? RECENT : LEAST_PARALLEL;
    const StagedPredicate* staged = judge.staged;
    const long long judged = rm.totread;
    PackedFile header_file;
    header_file.header = mat_initial();
    *header_file.header = rm;

    OrderedRun run;
    run.window = static_cast<std::size_t>(threads) * 8;
    run.batch = 1;
    run.publish = 4;
    const auto per_run =
        static_cast<std::size_t>(std::clamp<std::int64_t>(RUN_NS / predicate_ns, 1, RUN_MOST));
    std::vector<Slot> slots(run.window);
    for (Slot& slot : slots) slot.packed.derived = false;

    // The reader only reads: the derived tables of each matrix are computed
    // by the worker that judges it (and again by the writer for the tables of
    // print modes 1 and 3), from the matrix's own tables, as the reader would
    // have computed them.
    in.derive = false;
    // Read once: the reader writes the input's other fields all the time, and
    // a worker that read this one there would share their cache line.
    const bool fusion_derived = in.derive_fusion;
    std::atomic<bool> back_to_serial{false};
    // What the reader changes at every matrix, on a cache line of its own:
    // the workers read the phase's other locals all the time, and sharing a
    // line with them made every thread several times slower.
    struct alignas(64) Reading {
        bool ended = false;
        std::size_t produced = 0; // matrices
    } reading;
    bool& ended = reading.ended;
    std::size_t& produced = reading.produced;
    run.produce = [&](std::size_t, std::size_t s) {
        if (ended || back_to_serial.load(std::memory_order_relaxed)) return false;
        Slot& slot = slots[s];
        slot.packed.pool.clear();
        slot.packed.start.clear();
        slot.first = produced;
        slot.count = 0;
        while (slot.count < per_run) {
            if (produced > 0 && newcase(in, rm) != 1) {
                ended = true;
                break;
            }
            rm.totread = judged + static_cast<long long>(produced + 1);
            if (slot.matrices.size() <= slot.count) slot.matrices.emplace_back();
            Judged& j = slot.matrices[slot.count];
            j.highest_new = in.highest_new;
            if (slot.count == 0)
                pack_matrix(slot.packed, rm);
            else
                pack_levels(slot.packed, rm, std::max(in.highest_new, static_cast<int>(L_SIZ)));
            in.highest_new = 1 << 30;
            ++slot.count;
            ++produced;
        }
        return slot.count > 0;
    };
    std::vector<std::unique_ptr<Matrix>> judges;
    for (int t = 0; t < threads; ++t) {
        judges.push_back(mat_initial());
        unpack_header(header_file, *judges.back());
    }
    run.work = [&](int worker, std::size_t s) {
        Matrix& m = *judges[static_cast<std::size_t>(worker)];
        Slot& slot = slots[s];
        slot.labels.clear();
        slot.predicate_ns = 0;
        for (std::size_t k = 0; k < slot.count; ++k) {
            Judged& j = slot.matrices[k];
            unpack_matrix(slot.packed, k, m);
            // The tables derived from the order and the designated set are
            // those of the matrix before where it brought neither.
            if (k == 0 || j.highest_new <= L_ORD) derive_lattice(m);
            if (k == 0 || j.highest_new <= L_DES) derive_truth(m);
            if (fusion_derived) derive_fusion(m);
            clear_label(m);
            // Only the predicates are timed: what the phase weighs is their
            // cost, not the unpacking around them.
            std::chrono::steady_clock::time_point t0;
            if (may_return) t0 = std::chrono::steady_clock::now();
            if (staged != nullptr)
                staged->judge(m, j.found);
            else
                j.verdict = judge.predicate(m);
            if (may_return)
                slot.predicate_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count();
            if (staged == nullptr) keep_label(slot.labels, m, j);
        }
    };

    // In stream order: the counters, the written-counter update and printing.
    std::unique_ptr<Matrix> counters = mat_initial();
    *counters = rm;
    counters->totread = judged;
    std::unique_ptr<Matrix> shown = mat_initial();
    unpack_header(header_file, *shown);
    // What this thread changes at every matrix, on a cache line of its own
    // as the reader's is: which matrix `shown` holds (the run's item number
    // and the matrix in it), and the sum of the recent timings.
    struct alignas(64) Showing {
        std::size_t item = SIZE_MAX, at = 0;
        std::int64_t recent_sum = 0;
        // The clock at the last CHECKS checks, the oldest RECENT matrices ago.
        std::chrono::steady_clock::time_point checks[CHECKS];
    } showing;
    auto& checks = showing.checks;
    std::size_t& shown_item = showing.item;
    std::size_t& shown_at = showing.at;
    std::int64_t& recent_sum = showing.recent_sum;
    std::vector<std::int64_t> recent(RECENT, 0);
    auto show = [&](std::size_t item, const Slot& slot, std::size_t k) {
        std::size_t from = 0;
        if (shown_item == item && shown_at <= k) from = shown_at + 1;
        for (std::size_t i = from; i <= k; ++i) unpack_matrix(slot.packed, i, *shown);
        shown_item = item;
        shown_at = k;
        if (mode == 1 || mode == 3) {
            derive_lattice(*shown);
            derive_truth(*shown);
            derive_fusion(*shown);
        }
        shown->totread = counters->totread;
    };
    run.consume = [&](std::size_t item, std::size_t s) {
        Slot& slot = slots[s];
        for (std::size_t k = 0; k < slot.count; ++k) {
            Judged& j = slot.matrices[k];
            const std::size_t number = slot.first + k;
            ++counters->totread;
            forget_written_below(*counters, j.highest_new);
            // A staged predicate decides here, in stream order, on the
            // matrix that is printed.
            if (staged != nullptr) {
                show(item, slot, k);
                clear_label(*shown);
                j.verdict = staged->decide(*shown, j.found);
            }
            if (j.verdict == -1) return false;
            if (j.verdict == 1) {
                ++counters->totwritten;
                const bool own_print = staged != nullptr && staged->print;
                // A printer of the program's own takes the counters as the
                // reader left them, as it does on one thread, and what it
                // makes of them carries on.
                if (!own_print) increment_ok(*counters);
                if (staged == nullptr) {
                    show(item, slot, k);
                    put_label(slot.labels, j, *shown);
                }
                copy_written_counters(*counters, *shown);
                shown->totwritten = counters->totwritten;
                if (own_print) {
                    staged->print(*shown, j.found, mode);
                    copy_written_counters(*shown, *counters);
                } else {
                    printmat(*shown, mode, 0, stdout);
                }
            }
            std::int64_t& oldest = recent[number % RECENT];
            recent_sum -= oldest;
            oldest = std::min(slot.predicate_ns / static_cast<std::int64_t>(slot.count), CAP_NS);
            recent_sum += oldest;
            if (!may_return || (number + 1) % CHECK_EVERY != 0) continue;
            const auto now = std::chrono::steady_clock::now();
            auto& then = checks[((number + 1) / CHECK_EVERY) % CHECKS];
            const std::int64_t recent_ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - then).count();
            then = now;
            if (number + 1 < least_parallel) continue;
            if (recent_sum < static_cast<std::int64_t>(RECENT) * NOT_WORTH_THREADS_NS) {
                back_to_serial.store(true, std::memory_order_relaxed);
            } else if (number + 1 >= pace.least_weighed && pace.serial_ns >= 0 &&
                       recent_ns >= static_cast<std::int64_t>(RECENT) * pace.serial_ns) {
                pace.parallel_ns = recent_ns / static_cast<std::int64_t>(RECENT);
                back_to_serial.store(true, std::memory_order_relaxed);
            }
        }
        return true;
    };

    bool stopped = !run_ordered(run, threads);
    in.derive = true;
    rm.totread = counters->totread;
    rm.totwritten = counters->totwritten;
    copy_written_counters(*counters, rm);
    if (stopped) return PhaseEnd::stopped;
    return ended ? PhaseEnd::ended : PhaseEnd::to_serial;
}

} // namespace

namespace {

bool run_phases(Input& in, const Judge& judge, int mode, int threads, HeaderHook hook,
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
    write_trailer(rm, mode);
    flush_output();
    return end == PhaseEnd::stopped;
}

} // namespace

bool select_parallel_loop(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook,
                          bool measure_first, SelectTotals* totals) {
    Judge judge;
    judge.predicate = predicate;
    return run_phases(in, judge, mode, threads, hook, measure_first, totals);
}

bool select_staged(Input& in, const StagedPredicate& staged, int mode, int threads) {
    Judge judge;
    judge.staged = &staged;
    if (threads > 1) return run_phases(in, judge, mode, threads, nullptr, true, nullptr);
    // One thread: the plain loop, nothing timed.
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = m.totwritten = 0;
    read_header(in, m);
    std::vector<std::uint8_t> found;
    bool stopped = false;
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m))
        if (!select_one_staged(m, staged, mode, found, nullptr)) {
            stopped = true;
            break;
        }
    write_trailer(m, mode);
    flush_output();
    return stopped;
}

void select_parallel(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook,
                     SelectTotals* totals) {
    // A fault the reader met after a predicate stopped the run is not reported:
    // the single-threaded driver would not have read that far.
    if (!select_parallel_loop(in, predicate, mode, threads, hook, true, totals))
        abort_if_failed(in);
}

SelectTotals selectmats_threads(Predicate predicate, int mode, int threads, HeaderHook hook,
                                FusionUse fusion) {
    SelectTotals totals;
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    in.fusion = mode == 2 ? fusion : FusionUse::always;
    if (threads <= 1)
        select_from(in, predicate, mode, hook, &totals);
    else
        select_parallel(in, predicate, mode, threads, hook, &totals);
    input_close(in);
    return totals;
}
