#include "producer/matgen_generate.h"

#include "formula/formula.h"
#include "output/RM_output.h"
#include "producer/matgen_lattice_laws.h"
#include "producer/matgen_progress.h"
#include "producer/matgen_run.h"
#include "reader/RM_derived.h"
#include "record/RM_level_copy.h"
#include "record/RM_levels.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <functional>
#include <vector>

namespace {

// The orders of a size searched at a time: 4.5 MB of them.
constexpr std::size_t ORDER_BATCH = std::size_t{1} << 16;

// The order as a matrix: its maximal elements designated, a -> b = b.
void fill(Matrix& m, const Order& o, bool lattices) {
    m.siz = o.n - 1;
    for (int& f : m.flags) f = 0;
    set_flag(m, FLAG_LAT, lattices);
    m.ncon = 0;
    for (int x = 0; x < o.n; ++x) m.neg[x] = x;
    for (int x = 0; x < o.n; ++x) {
        m.des[x] = o.above[x] == (1u << x) ? 1 : 0;
        for (int y = 0; y < o.n; ++y) {
            m.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
            m.aro[x][y] = y;
        }
    }
}

// The walk of lattices cuts every node whose newest down-set fails a
// lattice law of the axioms: no lattice grown from it satisfies the law.
// Under an involution, it gives only the lattices that may be self-dual.
void cut_walk(OrderWalk& walk, const Generation& g, const LatticeLaws& laws) {
    walk.self_dual = g.negations == NegationKind::involution;
    if (laws.laws.empty()) return;
    walk.keeps = [&laws, n = walk.n](const Order& o) { return may_lead_to_laws(laws, o, n); };
}

// Whether two matrices of the orders alone of a size differ from the order
// level down, the level below the size.
bool follows_from_order(const Matrix& header, int n, bool lattices) {
    std::unique_ptr<Matrix> m = mat_initial();
    *m = header;
    Order o;
    o.n = n;
    for (int x = 0; x < n; ++x) o.above[x] = 1u << x;
    fill(*m, o, lattices);
    return level_below(*m, L_SIZ) == L_ORD;
}

struct Totals {
    long long total = 0, of_size = 0;
};

// Whether the order as a matrix satisfies the axioms (each valid, each
// refuted formula not), with its join and meet derived.
bool satisfies(const Generation& g, Matrix& m) {
    derive_lattice(m);
    derive_truth(m);
    for (const Formula& f : g.axioms)
        if (!defined_in(f, m) || valid_in(f, m, nullptr) != 1) return false;
    for (const Formula& f : g.refuted)
        if (defined_in(f, m) && valid_in(f, m, nullptr) == 1) return false;
    return true;
}

// Writes the bytes of `orders` matrices in a row.
using BytesWrite = std::function<void(const std::uint8_t*, std::size_t, long long orders)>;

// The orders of a walk written as a stream, each tested and made into its
// bytes on the thread that found it. The first of the size goes through
// `write`, as the writer must see it; the rest go on as bytes. Returns the
// walk's parts.
long long written_by_threads(const Generation& g, const OrderWalk& walk, int threads_asked,
                             bool lattices, Matrix& header,
                             const std::function<void(const Matrix&)>& write,
                             const BytesWrite& write_bytes) {
    const bool tested = !g.axioms.empty() || !g.refuted.empty();
    // Each thread's matrix and printer, made when it first prepares an order
    // (a short walk keeps to one thread), from a header of its own: the
    // calling thread fills `header` meanwhile.
    const std::size_t threads = static_cast<std::size_t>(std::max(threads_asked, 1));
    std::unique_ptr<Matrix> base = mat_initial();
    *base = header;
    std::vector<std::unique_ptr<Matrix>> made(threads);
    std::vector<std::unique_ptr<Printer>> printers(threads);
    const OrderPrepare prepare = [&](int thread, const Order& o, std::vector<std::uint8_t>& bytes) {
        const auto k = static_cast<std::size_t>(thread);
        if (!made[k]) {
            made[k] = mat_initial();
            *made[k] = *base;
            printers[k] = std::make_unique<Printer>();
        }
        Matrix& m = *made[k];
        fill(m, o, lattices);
        if (tested && !satisfies(g, m)) return false;
        append_stream_entries(*printers[k], m, L_ORD, bytes);
        return true;
    };
    bool begun = false;
    const PreparedVisit given = [&](const PreparedRun& r) {
        const std::uint8_t* bytes = r.bytes;
        std::size_t length = r.length;
        long long orders = r.orders;
        if (!begun) {
            begun = true;
            fill(header, r.first, lattices);
            write(header);
            bytes += r.first_length;
            length -= r.first_length;
            --orders;
        }
        if (orders > 0) write_bytes(bytes, length, orders);
    };
    return walk_prepared_orders(walk, prepare, given).parts;
}

// The orders alone are given as they are grown, never held. The parts of -r
// are subtrees of the growth, numbered across the sizes. With axioms, each
// order is tested as a matrix and given only when it satisfies them. Where
// the run takes bytes, each order is tested and written on the thread that
// found it, and the calling thread only passes the bytes on: it would else
// do most of the work of a run on many threads.
void orders_of_size(const Generation& g, const GenerateRun& run, int n, Matrix& header, Totals& t,
                    long long& parts_before, const std::function<void(const Matrix&)>& write,
                    const BytesWrite& write_bytes) {
    OrderWalk walk;
    walk.kind = run.orders;
    walk.n = n;
    walk.threads = run.threads;
    walk.numbered = !run.count;
    walk.residue = run.residue;
    walk.modulus = run.modulus;
    walk.parts_before = parts_before;
    const LatticeLaws laws = lattice_laws(g);
    cut_walk(walk, g, laws);
    std::function<void(const Order&)> visit;
    const bool lattices = run.orders != OrderKind::poset;
    const bool tested = !g.axioms.empty() || !g.refuted.empty();
    if (!run.count && write_bytes && follows_from_order(header, n, lattices)) {
        parts_before +=
            written_by_threads(g, walk, run.threads, lattices, header, write, write_bytes);
        return;
    }
    if (!run.count || tested)
        visit = [&](const Order& o) {
            fill(header, o, lattices);
            if (!tested || satisfies(g, header)) write(header);
        };
    const WalkCount walked = walk_orders(walk, visit);
    parts_before += walked.parts;
    if (run.count && !tested) {
        t.total += walked.orders;
        t.of_size += walked.orders;
    }
}

// The matrices over the orders of a size. The orders are grown on the
// threads and handed over in order; the walk waits while a batch is
// searched.
void matrices_of_size(const Generation& g, const GenerateRun& run, int n, const Matrix& header,
                      Totals& t, Progress& progress,
                      const std::function<void(const Matrix&)>& write) {
    std::vector<Order> batch;
    SizeRun size;
    size.g = &g;
    size.header = &header;
    size.orders = &batch;
    size.orders_in_size = ORDER_BATCH;
    size.threads = run.threads;
    size.residue = run.residue;
    size.modulus = run.modulus;
    size.count = run.count;
    size.write = write;
    size.counted = [&](long long k) {
        t.total += k;
        t.of_size += k;
        progress.written(t.of_size);
        InterruptedCount::counted(t.of_size, t.total);
    };
    size.beat = [&](std::size_t done) { progress.orders_done(done); };
    SizeState state;
    OrderWalk walk;
    walk.kind = run.orders;
    walk.n = n;
    walk.threads = run.threads;
    const LatticeLaws laws = lattice_laws(g);
    cut_walk(walk, g, laws);
    walk_orders(walk, [&](const Order& o) {
        batch.push_back(o);
        if (batch.size() < ORDER_BATCH) return;
        run_size(size, state);
        batch.clear();
    });
    progress.orders_of_size(state.orders_before + batch.size());
    if (!state.begun) size.orders_in_size = batch.size();
    run_size(size, state);
}

} // namespace

long long generate(const Generation& g, const GenerateRun& run, Matrix& header) {
    Totals t;
    Progress progress(run.progress);
    auto write = [&](const Matrix& made) {
        ++t.total;
        ++t.of_size;
        progress.written(t.of_size);
        InterruptedCount::counted(t.of_size, t.total);
        if (!run.count) run.write(made, t.total);
    };
    BytesWrite write_bytes;
    if (run.write_bytes)
        write_bytes = [&](const std::uint8_t* bytes, std::size_t length, long long orders) {
            t.total += orders;
            t.of_size += orders;
            progress.written(t.of_size);
            InterruptedCount::counted(t.of_size, t.total);
            run.write_bytes(bytes, length, orders);
        };
    long long parts_before = 0;
    for (int n = run.low; n <= run.high; ++n) {
        t.of_size = 0;
        progress.begin(n, 0);
        InterruptedCount::size_begun(n);
        if (run.orders_only)
            orders_of_size(g, run, n, header, t, parts_before, write, write_bytes);
        else
            matrices_of_size(g, run, n, header, t, progress, write);
        // Each size's count is shown when the size is done.
        if (run.count) progress.clear();
        InterruptedCount::counted(t.of_size, t.total);
        if (run.size_done) run.size_done(n, t.of_size);
    }
    progress.clear();
    return t.total;
}

long long write_generated(const Generation& g, GenerateRun run, Matrix& header, PrintMode mode) {
    std::unique_ptr<Matrix> m = mat_initial();
    ProducedStream stream;
    run.count = false;
    run.write = [&](const Matrix& made, long long number) {
        copy_levels(made, *m);
        if (mode != PrintMode::stream) {
            derive_lattice(*m);
            derive_truth(*m);
            derive_fusion(*m);
        }
        m->totread = m->totwritten = number;
        clear_label(*m);
        write_produced(stream, m, mode);
    };
    // The stream mode's bytes of a matrix depend only on the levels at which
    // it differs from the one before; the stream keeps the first matrix of
    // each size to compare the next size's first with.
    if (mode == PrintMode::stream)
        run.write_bytes = [](const std::uint8_t* bytes, std::size_t length, long long) {
            write_stream_bytes(bytes, length);
        };
    const long long total = generate(g, run, header);
    std::unique_ptr<Matrix> end = mat_initial();
    *end = header;
    end->totread = end->totwritten = total;
    write_trailer(*end, mode);
    return total;
}

long long count_generated(const Generation& g, GenerateRun run, Matrix& header) {
    run.count = true;
    const InterruptedCount interrupt;
    run.size_done = [](int n, long long matrices) {
        print_size_count(n, matrices);
        flush_output();
    };
    const long long total = generate(g, run, header);
    print_total_count(total);
    return total;
}
