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

} // namespace

void select_parallel(Input& in, Predicate predicate, int mode, int threads, HeaderHook hook) {
    std::unique_ptr<Matrix> reader_owner = mat_initial();
    Matrix& rm = *reader_owner;
    rm.totread = rm.totwritten = 0;
    read_header(in, rm);
    if (hook != nullptr && !in.failed && !in.no_header) hook(rm);
    PackedFile header_file;
    header_file.header = mat_initial();
    *header_file.header = rm;
    const Matrix& header = *header_file.header;

    OrderedRun run;
    run.window = static_cast<std::size_t>(threads) * 32;
    run.batch = 4;
    run.publish = 32;
    std::vector<Slot> slots(run.window);
    for (Slot& slot : slots) slot.packed.derived = false;

    // The reader only reads: the derived tables of each matrix are computed
    // by the worker that judges it (and again by the writer for the tables of
    // print modes 1 and 3), from the matrix's own tables, as the reader would
    // have computed them.
    in.derive = false;
    run.produce = [&](std::size_t k, std::size_t s) {
        int more = k == 0 ? (in.failed ? 0 : newsiz(in, rm)) : newcase(in, rm);
        if (more != 1) return false;
        Slot& slot = slots[s];
        slot.packed.pool.clear();
        slot.packed.start.clear();
        rm.totread = static_cast<long long>(k + 1);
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
        derive_fusion(m);
        clear_label(m);
        slot.verdict = predicate(m);
        std::memcpy(slot.note, m.note, NOTELEN);
        std::memcpy(slot.note_values, m.note_values, sizeof m.note_values);
    };

    // In stream order: the counters, the written-counter update and printing.
    std::unique_ptr<Matrix> counters = mat_initial();
    *counters = header;
    counters->totread = counters->totwritten = 0;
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
