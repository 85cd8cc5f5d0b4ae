// The selection driver on several threads, for predicates that depend on
// nothing but their matrix. The ordered engine's producer reads and packs each
// matrix into a slot; workers run the predicate on their own copies; this
// thread takes the verdicts in stream order and does everything the single-threaded
// driver does with them: the counters, increment_ok, printmat, the trailer.
// The written counters are replayed: the reader zeroes the written counter of
// every level below the highest level with a new entry, and increment_ok then
// raises them, exactly in the order of the single-threaded run. So standard
// output is the single-threaded output byte for byte.
#include "RM_select.h"

#include "RM_derived.h"
#include "RM_input.h"
#include "RM_levels.h"
#include "RM_ordered.h"
#include "RM_output.h"
#include "RM_pack.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Slot {
    int highest_new = 0;
    PackedFile packed; // one matrix
    int verdict = 0;
    char note[NOTELEN];
    int note_values[NOTEVALS];
};

void copy_written(const Matrix& from, Matrix& to) {
    to.negno_out = from.negno_out;
    to.ordno_out = from.ordno_out;
    to.desno_out = from.desno_out;
    to.matno_out = from.matno_out;
    to.boxno_out = from.boxno_out;
    for (int i = 0; i < from.ncon; ++i) to.plusno_out[i] = from.plusno_out[i];
}

// The serial start: matrices go through the single-threaded driver while
// it measures, on every eighth matrix, the predicate (with printing) and the
// read. Handing a matrix to another thread costs microseconds of locking,
// waking and packing, and the read stays on one thread, so threads pay only
// when the predicate costs well above both (8 microseconds and four reads,
// on average over the last few hundred matrices): then the driver goes
// parallel from the next matrix. Otherwise the whole stream runs here, as
// with -j 1.
struct SerialStart {
    bool stopped = false;       // the predicate stopped the run
    bool parallel = false;      // the rest of the stream goes to the threads
    int more = 0;               // what the last read answered
    std::int64_t judged_ns = 0; // a matrix's predicate and printing, on average
};

SerialStart serial_start(Input& in, Matrix& m, Predicate predicate, int mode) {
    using Clock = std::chrono::steady_clock;
    SerialStart s;
    std::int64_t judged_ns = 0, read_ns = 0;
    int samples = 0;
    s.more = in.failed ? 0 : newsiz(in, m);
    for (std::uint32_t k = 0; s.more == 1; ++k) {
        bool sample = (k & 7) == 0;
        Clock::time_point t0, t1;
        if (sample) t0 = Clock::now();
        if (!select_one(m, predicate, mode)) {
            s.stopped = true;
            break;
        }
        if (sample) t1 = Clock::now();
        in.highest_new = 1 << 30;
        s.more = newcase(in, m);
        if (!sample) continue;
        judged_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
        read_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t1).count();
        if (++samples < 64) continue;
        if (judged_ns > 4 * read_ns && judged_ns > samples * std::int64_t{8000}) {
            s.parallel = s.more == 1;
            s.judged_ns = judged_ns / samples;
            break;
        }
        // Weigh the recent matrices most: a stream may change its sizes.
        judged_ns /= 2;
        read_ns /= 2;
        samples /= 2;
    }
    return s;
}

} // namespace

bool select_parallel_loop(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook,
                          bool measure_first) {
    std::unique_ptr<Matrix> reader_owner = mat_initial();
    Matrix& rm = *reader_owner;
    rm.totread = rm.totwritten = 0;
    read_header(in, rm);
    if (hook != nullptr && !in.failed && !in.no_header) hook(rm);
    SerialStart start;
    if (measure_first) {
        start = serial_start(in, rm, predicate, mode);
    } else {
        start.more = in.failed ? 0 : newsiz(in, rm);
        start.parallel = start.more == 1;
        start.judged_ns = 50000;
    }
    if (!start.parallel) {
        write_trailer(rm, mode);
        flush_output();
        return start.stopped;
    }
    // From here the matrix in rm (read, not yet judged) and every one after
    // it go to the threads; the counters so far carry on.
    const long long judged = rm.totread;
    PackedFile header_file;
    header_file.header = mat_initial();
    *header_file.header = rm;

    // A worker takes matrices in batches of about 50 microseconds of work,
    // so that the lock and the wake-up weigh little against what they hand on.
    OrderedRun run;
    run.window = static_cast<std::size_t>(threads) * 32;
    run.batch = static_cast<std::size_t>(std::clamp<std::int64_t>(50000 / start.judged_ns, 1, 8));
    run.publish = 32;
    std::vector<Slot> slots(run.window);
    for (Slot& slot : slots) slot.packed.derived = false;

    // The reader only reads: the derived tables of each matrix are computed
    // by the worker that judges it (and again by the writer for the tables of
    // print modes 1 and 3), from the matrix's own tables, as the reader would
    // have computed them.
    in.derive = false;
    run.produce = [&](std::size_t k, std::size_t s) {
        if (k > 0 && newcase(in, rm) != 1) return false;
        Slot& slot = slots[s];
        slot.packed.pool.clear();
        slot.packed.start.clear();
        rm.totread = judged + static_cast<long long>(k + 1);
        pack_matrix(slot.packed, rm);
        slot.highest_new = in.highest_new;
        in.highest_new = 1 << 30;
        return true;
    };
    std::vector<std::unique_ptr<Matrix>> judges;
    for (int t = 0; t < threads; ++t) {
        judges.push_back(mat_initial());
        unpack_header(header_file, *judges.back());
    }
    run.work = [&](int worker, std::size_t s) {
        Matrix& m = *judges[static_cast<std::size_t>(worker)];
        Slot& slot = slots[s];
        unpack_matrix(slot.packed, 0, m);
        derive_lattice(m);
        derive_truth(m);
        if (in.derive_fusion) derive_fusion(m);
        clear_label(m);
        slot.verdict = predicate(m);
        std::memcpy(slot.note, m.note, NOTELEN);
        std::memcpy(slot.note_values, m.note_values, sizeof m.note_values);
    };

    // In stream order: the counters, the written-counter update and printing.
    std::unique_ptr<Matrix> counters = mat_initial();
    *counters = rm;
    counters->totread = judged;
    std::unique_ptr<Matrix> shown = mat_initial();
    unpack_header(header_file, *shown);
    run.consume = [&](std::size_t, std::size_t s) {
        Slot& slot = slots[s];
        ++counters->totread;
        forget_written_below(*counters, slot.highest_new);
        if (slot.verdict == -1) return false;
        if (slot.verdict == 1) {
            ++counters->totwritten;
            increment_ok(*counters);
            unpack_matrix(slot.packed, 0, *shown);
            if (mode != 2) {
                derive_lattice(*shown);
                derive_truth(*shown);
                derive_fusion(*shown);
            }
            copy_written(*counters, *shown);
            shown->totwritten = counters->totwritten;
            std::memcpy(shown->note, slot.note, NOTELEN);
            std::memcpy(shown->note_values, slot.note_values, sizeof shown->note_values);
            printmat(*shown, mode, 0, stdout);
        }
        return true;
    };

    bool stopped = !run_ordered(run, threads);
    write_trailer(*counters, mode);
    flush_output();
    return stopped;
}

void select_parallel(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook) {
    // A fault the reader met after a predicate stopped the run is not reported:
    // the single-threaded driver would not have read that far.
    if (!select_parallel_loop(in, predicate, mode, threads, hook, true)) abort_if_failed(in);
}

void selectmats_threads(Predicate predicate, int mode, int threads, HeaderHook hook,
                        FusionUse fusion) {
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    in.fusion = mode == 2 ? fusion : FusionUse::always;
    if (threads <= 1)
        select_from(in, predicate, mode, hook);
    else
        select_parallel(in, predicate, mode, threads, hook);
    input_close(in);
}
