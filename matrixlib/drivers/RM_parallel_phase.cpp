// The selection on several threads, for predicates that depend on nothing
// but their matrix. The ordered engine's producer reads and packs runs of
// consecutive matrices into slots. Workers run the predicate on their own
// copies. This thread takes the verdicts in stream order and does everything
// the single-threaded driver does with them: the counters, increment_ok,
// printmat, the trailer.
//
// The written counters are replayed. The reader zeroes the written counter
// of every level below the highest level with a new entry, and increment_ok
// then raises them, in the order of the single-threaded run. So standard
// output is the single-threaded output byte for byte.
#include "drivers/internal/RM_parallel_phase.h"

#include "drivers/RM_pack.h"
#include "parallel/RM_ordered.h"
#include "reader/RM_derived.h"
#include "record/RM_increment.h"
#include "record/RM_levels.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One matrix of a run, as the worker judged it. Its label, when the
// predicate gave it one, is kept in its run's `labels`: most matrices have
// none, and the consumer reads every entry another thread wrote.
struct Judged {
    int highest_new = 0; // the highest level it brought
    int verdict = 0;
    std::uint32_t label = 0;         // 1 + where its label begins in labels; 0: none
    std::vector<std::uint8_t> found; // what a staged predicate's judge found
};

// A label is kept as the bytes of its note with the closing zero, then the
// values up to the first -1, each as the bytes of an int, then a -1.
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

// An item of the parallel phase: a run of consecutive matrices. The first is
// packed whole and each later one with the levels it brought only, since the
// levels above are those of the matrix before it. A worker judges the run in
// turn on one record, so the tables that the run shares are neither copied
// nor derived again. Each slot has cache lines of its own: the reader fills
// one while a worker writes the next.
struct alignas(64) Slot {
    std::size_t first = 0; // the first matrix's number in the phase
    std::size_t count = 0;
    PackedFile packed;
    std::vector<Judged> matrices;
    std::vector<char> labels;
    std::int64_t predicate_ns = 0; // the time of the run's predicates
};

// A run holds about 50 microseconds of predicates, so that the lock and the
// wake-ups weigh little against what they hand on, and at most RUN_MOST
// matrices. (A wake-up for every few matrices cost more than the threads
// gained where the reader is as slow as the predicate.)
constexpr std::int64_t RUN_NS = 50000;
constexpr std::size_t RUN_MOST = 64;

// Everything one parallel phase holds. The reader, the workers and the
// printing thread each have a step of their own below.
struct ParallelPhase {
    Input& in;
    Matrix& rm; // the reader's record
    const Judge& judge;
    PrintMode mode;
    Pace& pace;
    bool may_return;
    std::size_t least_parallel = 0;
    long long judged_before = 0; // matrices judged before the phase
    std::size_t per_run = 1;
    // Read once: the reader writes the input's other fields all the time, and
    // a worker that read this one there would share their cache line.
    bool fusion_derived = false;
    std::vector<Slot> slots{};
    std::vector<std::unique_ptr<Matrix>> judges{}; // one record per worker
    std::unique_ptr<Matrix> counters{};            // the written counters in stream order
    std::unique_ptr<Matrix> shown{};               // the matrix being printed
    std::vector<std::int64_t> recent = std::vector<std::int64_t>(RECENT, 0);
    std::atomic<bool> back_to_serial{false};

    // What the reader changes at every matrix, on a cache line of its own:
    // the workers read the phase's other fields all the time, and sharing a
    // line with them made every thread several times slower.
    struct alignas(64) Reading {
        bool ended = false;
        std::size_t produced = 0; // matrices
    } reading{};
    // What the printing thread changes at every matrix, on a line of its own
    // too: which matrix `shown` holds (the run's item number and the matrix
    // in it), the sum of the recent timings, and the clock at the last
    // CHECKS checks, the oldest RECENT matrices ago.
    struct alignas(64) Showing {
        std::size_t item = SIZE_MAX, at = 0;
        std::int64_t recent_sum = 0;
        std::chrono::steady_clock::time_point checks[CHECKS];
    } showing{};

    bool produce(std::size_t s);
    void work(int worker, std::size_t s);
    bool consume(std::size_t item, std::size_t s);
    void show(std::size_t item, const Slot& slot, std::size_t k);
    void print(Judged& j, std::size_t item, const Slot& slot, std::size_t k);
    void weigh(const Slot& slot, std::size_t number);
};

// The reader: packs the next run of matrices into slot s. It only reads: the
// derived tables of each matrix are computed by the worker that judges it
// (and again by the printer for the tables of print modes 1 and 3), from the
// matrix's own tables, as the reader would have computed them.
bool ParallelPhase::produce(std::size_t s) {
    bool& ended = reading.ended;
    std::size_t& produced = reading.produced;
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
        rm.totread = judged_before + static_cast<long long>(produced + 1);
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
}

// A worker: judges every matrix of slot s on its own record.
void ParallelPhase::work(int worker, std::size_t s) {
    Matrix& m = *judges[static_cast<std::size_t>(worker)];
    Slot& slot = slots[s];
    const StagedPredicate* staged = judge.staged;
    slot.labels.clear();
    slot.predicate_ns = 0;
    for (std::size_t k = 0; k < slot.count; ++k) {
        Judged& j = slot.matrices[k];
        unpack_matrix(slot.packed, k, m);
        // The tables derived from the order and the designated set are those
        // of the matrix before where it brought neither.
        if (k == 0 || j.highest_new <= L_ORD) derive_lattice(m);
        if (k == 0 || j.highest_new <= L_DES) derive_truth(m);
        if (fusion_derived) derive_fusion(m);
        clear_label(m);
        // Only the predicates are timed: what the phase weighs is their cost,
        // not the unpacking around them.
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
}

// Brings `shown` to matrix k of the slot, unpacking from the matrix it holds
// when that is an earlier one of the same run.
void ParallelPhase::show(std::size_t item, const Slot& slot, std::size_t k) {
    std::size_t from = 0;
    if (showing.item == item && showing.at <= k) from = showing.at + 1;
    for (std::size_t i = from; i <= k; ++i) unpack_matrix(slot.packed, i, *shown);
    showing.item = item;
    showing.at = k;
    if (mode == PrintMode::plain || mode == PrintMode::tex) {
        derive_lattice(*shown);
        derive_truth(*shown);
        derive_fusion(*shown);
    }
    shown->totread = counters->totread;
}

// Prints an accepted matrix with the counters of the stream order.
void ParallelPhase::print(Judged& j, std::size_t item, const Slot& slot, std::size_t k) {
    const StagedPredicate* staged = judge.staged;
    ++counters->totwritten;
    const bool own_print = staged != nullptr && staged->print;
    // A printer of the program's own takes the counters as the reader left
    // them, as it does on one thread, and what it makes of them carries on.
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

// Adds the run's timing to the recent ones and, at a check, asks the pace
// whether a serial phase takes over.
void ParallelPhase::weigh(const Slot& slot, std::size_t number) {
    std::int64_t& oldest = recent[number % RECENT];
    showing.recent_sum -= oldest;
    oldest = std::min(slot.predicate_ns / static_cast<std::int64_t>(slot.count), CAP_NS);
    showing.recent_sum += oldest;
    if (!may_return || (number + 1) % CHECK_EVERY != 0) return;
    const auto now = std::chrono::steady_clock::now();
    auto& then = showing.checks[((number + 1) / CHECK_EVERY) % CHECKS];
    const std::int64_t recent_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - then).count();
    then = now;
    if (weigh_parallel_stretch(pace, number + 1, least_parallel, showing.recent_sum, recent_ns))
        back_to_serial.store(true, std::memory_order_relaxed);
}

// The printing thread, in stream order: the counters, the written-counter
// update and printing.
bool ParallelPhase::consume(std::size_t item, std::size_t s) {
    Slot& slot = slots[s];
    const StagedPredicate* staged = judge.staged;
    for (std::size_t k = 0; k < slot.count; ++k) {
        Judged& j = slot.matrices[k];
        ++counters->totread;
        forget_written_below(*counters, j.highest_new);
        // A staged predicate decides here, in stream order, on the matrix
        // that is printed.
        if (staged != nullptr) {
            show(item, slot, k);
            clear_label(*shown);
            j.verdict = staged->decide(*shown, j.found);
        }
        if (j.verdict == -1) return false;
        if (j.verdict == 1) print(j, item, slot, k);
        weigh(slot, slot.first + k);
    }
    return true;
}

} // namespace

PhaseEnd parallel_phase(Input& in, Matrix& rm, const Judge& judge, PrintMode mode, int threads,
                        Pace& pace, bool may_return) {
    const std::int64_t predicate_ns = std::max<std::int64_t>(1, pace.predicate_ns);
    ParallelPhase phase{in, rm, judge, mode, pace, may_return};
    phase.least_parallel = pace.resumed ? RECENT : LEAST_PARALLEL;
    phase.judged_before = rm.totread;
    phase.per_run =
        static_cast<std::size_t>(std::clamp<std::int64_t>(RUN_NS / predicate_ns, 1, RUN_MOST));
    phase.fusion_derived = in.derive_fusion;
    PackedFile header_file;
    header_file.header = mat_initial();
    *header_file.header = rm;

    OrderedRun run;
    run.window = static_cast<std::size_t>(threads) * 8;
    run.batch = 1;
    run.publish = 4;
    phase.slots = std::vector<Slot>(run.window);
    for (Slot& slot : phase.slots) slot.packed.derived = false;
    for (int t = 0; t < threads; ++t) {
        phase.judges.push_back(mat_initial());
        unpack_header(header_file, *phase.judges.back());
    }
    phase.counters = mat_initial();
    *phase.counters = rm;
    phase.counters->totread = phase.judged_before;
    phase.shown = mat_initial();
    unpack_header(header_file, *phase.shown);

    run.produce = [&](std::size_t, std::size_t s) { return phase.produce(s); };
    run.work = [&](int worker, std::size_t s) { phase.work(worker, s); };
    run.consume = [&](std::size_t item, std::size_t s) { return phase.consume(item, s); };
    // The derived tables are the workers' while the threads run.
    in.derive = false;
    const bool stopped = !run_ordered(run, threads);
    in.derive = true;
    rm.totread = phase.counters->totread;
    rm.totwritten = phase.counters->totwritten;
    copy_written_counters(*phase.counters, rm);
    if (stopped) return PhaseEnd::stopped;
    return phase.reading.ended ? PhaseEnd::ended : PhaseEnd::to_serial;
}
