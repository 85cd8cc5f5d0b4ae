// The selection driver on several threads, for predicates that depend on
// nothing but their matrix. One thread reads and packs each matrix into a
// window of slots; workers run the predicate on their own copies; this thread
// takes the verdicts in stream order and does everything the single-threaded
// driver does with them: the counters, increment_ok, printmat, the trailer.
// The written counters are replayed: the reader zeroes the written counter of
// every level below the highest level with a new entry, and increment_ok then
// raises them, exactly in the order of the single-threaded run. So standard
// output is the single-threaded output byte for byte.
#include "RM.h"

#include "RM_derived.h"
#include "RM_input.h"
#include "RM_output.h"
#include "RM_pack.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

enum SlotState { FREE, READ, JUDGED };

struct Slot {
    SlotState state = FREE;
    std::size_t number = 0; // position in the stream, from 0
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

} // namespace

void select_parallel(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook) {
    const std::size_t window = static_cast<std::size_t>(threads) * 32;
    const std::size_t batch = 4;    // matrices a worker takes at once
    const std::size_t publish = 32; // matrices the reader reads between two looks at the lock
    std::vector<Slot> slots(window);
    for (Slot& slot : slots) slot.packed.derived = false;
    std::mutex mu;
    // The reader waits for a free slot, the workers for matrices to judge, the
    // writer for the verdict it needs next.
    std::condition_variable slot_free, work_ready, verdict_ready;
    bool reading_done = false;
    bool stop = false;
    std::size_t total = 0;      // matrices read
    std::size_t next_judge = 0; // the next matrix a worker takes
    std::size_t next_write = 0; // the next matrix the writer handles

    std::unique_ptr<Matrix> reader_owner = mat_initial();
    Matrix& rm = *reader_owner;
    rm.totread = rm.totwritten = 0;
    read_header(in, rm);
    if (hook != nullptr && !in.failed && !in.no_header) hook(rm);
    PackedFile header_file;
    header_file.header = mat_initial();
    *header_file.header = rm;
    const Matrix& header = *header_file.header;

    // The reader only reads: the derived tables of each matrix are computed
    // by the worker that judges it (and again by the writer for the tables of
    // print modes 1 and 3), from the matrix's own tables, as the reader would
    // have computed them.
    in.derive = false;
    // The reader publishes matrices a batch at a time and learns the free
    // slots once per batch, so that the lock is not taken per matrix.
    std::thread reader([&] {
        int more = in.failed ? 0 : newsiz(in, rm);
        std::size_t read = 0;  // matrices packed, published or not
        std::size_t limit = 0; // slots known to be free up to here
        while (more == 1) {
            if (read == limit) {
                std::unique_lock<std::mutex> lock(mu);
                if (read > total) {
                    for (std::size_t k = total; k < read; ++k) slots[k % window].state = READ;
                    // One worker for each batch: waking them all for a few
                    // matrices costs more than the matrices.
                    for (std::size_t k = total; k < read; k += batch) work_ready.notify_one();
                    total = read;
                }
                slot_free.wait(lock, [&] { return stop || read < next_write + window; });
                if (stop) break;
                limit = std::min(next_write + window, read + publish);
            }
            Slot* slot = &slots[read % window];
            slot->packed.pool.clear();
            slot->packed.start.clear();
            rm.totread = static_cast<int>(read + 1);
            pack_matrix(slot->packed, rm);
            slot->highest_new = in.highest_new;
            slot->number = read;
            in.highest_new = 1 << 30;
            ++read;
            more = newcase(in, rm);
        }
        std::lock_guard<std::mutex> lock(mu);
        for (std::size_t k = total; k < read; ++k) slots[k % window].state = READ;
        total = read;
        reading_done = true;
        work_ready.notify_all();
        verdict_ready.notify_all();
    });

    auto work = [&] {
        std::unique_ptr<Matrix> m = mat_initial();
        unpack_header(header_file, *m);
        for (;;) {
            std::size_t first, last;
            {
                std::unique_lock<std::mutex> lock(mu);
                work_ready.wait(lock, [&] { return stop || next_judge < total || reading_done; });
                if (stop || (next_judge >= total && reading_done)) return;
                first = next_judge;
                last = total < first + batch ? total : first + batch;
                next_judge = last;
            }
            for (std::size_t k = first; k < last; ++k) {
                Slot& slot = slots[k % window];
                unpack_matrix(slot.packed, 0, *m);
                derive_lattice(*m);
                derive_truth(*m);
                derive_fusion(*m);
                clear_label(*m);
                slot.verdict = predicate(*m);
                std::memcpy(slot.note, m->note, NOTELEN);
                std::memcpy(slot.note_values, m->note_values, sizeof m->note_values);
            }
            bool wanted;
            {
                std::lock_guard<std::mutex> lock(mu);
                for (std::size_t k = first; k < last; ++k) slots[k % window].state = JUDGED;
                wanted = first <= next_write && next_write < last;
            }
            if (wanted) verdict_ready.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);

    // In stream order: the counters, the written-counter update and printing.
    std::unique_ptr<Matrix> counters = mat_initial();
    *counters = header;
    counters->totread = counters->totwritten = 0;
    std::unique_ptr<Matrix> shown = mat_initial();
    unpack_header(header_file, *shown);
    bool stopped = false;
    // The writer takes every verdict that is in, in order, under one lock,
    // and frees their slots under one more.
    for (std::size_t k = 0;;) {
        std::size_t end;
        {
            std::unique_lock<std::mutex> lock(mu);
            verdict_ready.wait(lock, [&] {
                Slot& s = slots[k % window];
                return (k < total && s.state == JUDGED && s.number == k) ||
                       (reading_done && k >= total);
            });
            if (reading_done && k >= total) break;
            end = k + 1;
            while (end < total && end < k + window && slots[end % window].state == JUDGED &&
                   slots[end % window].number == end)
                ++end;
        }
        for (; k < end && !stopped; ++k) {
            Slot* slot = &slots[k % window];
            ++counters->totread;
            forget_written_below(*counters, slot->highest_new);
            int verdict = slot->verdict;
            if (verdict == -1) {
                stopped = true;
            } else if (verdict == 1) {
                ++counters->totwritten;
                increment_ok(*counters);
                unpack_matrix(slot->packed, 0, *shown);
                if (mode != 2) {
                    derive_lattice(*shown);
                    derive_truth(*shown);
                    derive_fusion(*shown);
                }
                copy_written(*counters, *shown);
                shown->totwritten = counters->totwritten;
                std::memcpy(shown->note, slot->note, NOTELEN);
                std::memcpy(shown->note_values, slot->note_values, sizeof shown->note_values);
                printmat(*shown, mode, 0, stdout);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mu);
            for (std::size_t j = next_write; j < k; ++j) slots[j % window].state = FREE;
            next_write = k;
            if (stopped) stop = true;
        }
        slot_free.notify_one();
        if (stopped) break;
    }
    {
        std::lock_guard<std::mutex> lock(mu);
        stop = true;
    }
    slot_free.notify_all();
    work_ready.notify_all();
    reader.join();
    for (std::thread& t : pool) t.join();
    write_trailer(*counters, mode);
    std::fflush(stdout);
    // A fault the reader met after a predicate stopped the run is not reported:
    // the single-threaded driver would not have read that far.
    if (!stopped) abort_if_failed(in);
}

void selectmats_threads(Predicate predicate, int mode, int threads, HeaderHook hook) {
    static char outbuf[1 << 18];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    Input in;
    input_stdin(in);
    if (threads <= 1)
        select_from(in, predicate, mode, hook);
    else
        select_parallel(in, predicate, mode, threads, hook);
    input_close(in);
}
