// The run of a batch of a size's orders.
// - On one thread each matrix is written as it is found: a unit may hold
//   millions of them.
// - On several, the items go through the ordered engine and are written in
//   their order, so the output is the one thread's.
// - Without -r the items are runs of orders. A thread finds their negations
//   and designated sets and searches each unit on a budget of nodes. A unit
//   that needs more is heavy. In the unit's turn, what its search left
//   undone becomes a task tree of prefixes, searched on every thread. That
//   keeps the cores busy when one unit holds most of the work.
// - A size starts on the calling thread. The threads start only when it has
//   taken SERIAL_START, since starting them costs more than a small size
//   takes.
// - With -r the items are the fixed shares of every unit, the same on every
//   machine. A share that is a whole unit is searched on a budget of nodes,
//   and what a heavy one left undone becomes a task tree in its turn.
#include "producer/matgen_run.h"

#include "cli/RM_cmdline.h"
#include "parallel/RM_cores.h"
#include "parallel/RM_ordered.h"
#include "parallel/RM_tasks.h"
#include "producer/matgen_cells.h"
#include "producer/matgen_parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

// A part that has found FOUND_BYTES of matrices waits for its turn and then
// writes what it finds itself, so the window holds at most that much a slot.
constexpr std::size_t FOUND_BYTES = std::size_t{1} << 20;
// The nodes a unit is searched on before it counts as heavy.
constexpr std::size_t PROBE_NODES = 4096;
// What a run of orders handed to a thread should cost at least, and how
// many runs a thread has of a batch at least.
constexpr double ITEM_NS = 200e3;
constexpr std::size_t ITEMS_A_THREAD = 16;
// The window of a run of orders: WINDOW_ITEMS items a thread. An item with
// a heavy unit takes 4096 nodes before it is known to be one, up to 20 ms,
// and the consumer waits for it in order while the other threads go on
// filling the window: at 4 items a thread they ran out of items within
// 2 ms (integral commutative residuated lattices of 11: 2.81 s against
// 2.34 s at 64). What the window holds is bounded in bytes all the same:
// WINDOW_BYTES a thread, past which a worker waits for its item's turn and
// writes from then on.
constexpr std::size_t WINDOW_ITEMS = 64;
constexpr std::size_t WINDOW_BYTES = 4 * FOUND_BYTES;

struct Slot {
    Part part;
    std::size_t item = 0;            // the part's number in its run
    std::vector<std::uint8_t> found; // the matrices kept, their stored cells
    long long counted = 0;           // with -c, the matrices found
    bool writing = false;            // the part writes what it finds
    // A whole unit of -r that its first search did not finish: what is left
    // of it, and the search as set up for the threads to copy.
    bool heavy = false;
    std::vector<std::vector<std::uint8_t>> left;
    UnitRoot root;
};

struct Runner {
    const SizeRun& run;
    int n;
    std::size_t before; // the size's orders in the batches before this one
    Cells layout;
    std::size_t stored;
    std::vector<SearchCache> searches;            // a thread's, for the unit at work
    std::vector<std::unique_ptr<Matrix>> records; // a thread's, made when it first writes
    std::unique_ptr<Matrix> made;                 // the calling thread's
    std::unique_ptr<Matrix> made_for_flush;       // whoever holds the turn
    std::atomic<std::size_t> window_bytes{0};     // what the slots of a run of orders hold

    Runner(const SizeRun& r, int size, std::size_t orders_before)
        : run(r), n(size), before(orders_before), layout(cells_for(*r.g, size)),
          stored(static_cast<std::size_t>(layout.stored)),
          searches(static_cast<std::size_t>(r.threads)),
          records(static_cast<std::size_t>(r.threads)), made(mat_initial()) {
        *made = *r.header;
        made_for_flush = mat_initial();
        *made_for_flush = *r.header;
    }

    // `record` holds the header's flags already: the part sets its levels.
    void write_found(const Part& part, const std::vector<std::uint8_t>& found,
                     Matrix& record) const {
        if (found.empty()) return;
        const Order& o = *part.order;
        const Upper& up = part.unit->upper;
        record.siz = n - 1;
        for (int x = 0; x < n; ++x) {
            record.neg[x] = up.neg[static_cast<std::size_t>(x)];
            record.des[x] = static_cast<int>(up.designated >> x & 1u);
            for (int y = 0; y < n; ++y) record.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
        }
        for (std::size_t k = 0; k + stored <= found.size(); k += stored) {
            load_cells(layout, found.data() + k, record);
            run.write(record);
        }
    }

    // What a worker does with a matrix its part found: counts it, keeps it
    // in the slot, or, given the run's turns and past FOUND_BYTES, writes it
    // in the part's turn. Without turns everything found is kept.
    std::function<void(Matrix&)> collect(Slot& slot, OrderedTurns* turns, int worker) {
        return [this, &slot, turns, worker](Matrix& found) {
            if (run.count) {
                ++slot.counted;
            } else if (slot.writing) {
                run.write(found);
            } else {
                const std::size_t at = slot.found.size();
                slot.found.resize(at + stored);
                store_cells(layout, found, slot.found.data() + at);
                if (slot.found.size() < FOUND_BYTES || turns == nullptr) return;
                turns->wait(slot.item);
                std::unique_ptr<Matrix>& own = records[static_cast<std::size_t>(worker)];
                if (own == nullptr) {
                    own = mat_initial();
                    *own = *run.header;
                }
                write_found(slot.part, slot.found, *own);
                slot.found.clear();
                slot.writing = true;
            }
        };
    }

    // Takes a finished part on the calling thread, in order.
    void take(Slot& slot, OrderedTurns& turns, std::size_t k) {
        if (run.count)
            run.counted(slot.counted);
        else
            write_found(slot.part, slot.found, *made);
        if (slot.heavy) search_heavy(slot.part, slot.root, std::move(slot.left));
        slot.root = nullptr;
        run.beat(before + static_cast<std::size_t>(slot.part.order - run.orders->data()));
        turns.pass(k);
    }

    static std::size_t unit_number(const Part& part) {
        return part.unit->number | static_cast<std::size_t>(part.order->n) << 48;
    }

    // A heavy unit on every thread, as a task tree. The prefixes its first
    // search left undone are the first tasks. A task is searched on a budget
    // of nodes. When the budget runs out, the task hands on what it found
    // and leaves the prefixes of the rest as its subtasks. At most a
    // megabyte a thread is handed on before the threads wait for it to be
    // written.
    void search_heavy(const Part& part, const UnitRoot& root,
                      std::vector<std::vector<std::uint8_t>> left) {
        const Upper& u = part.unit->upper;
        const std::size_t number = unit_number(part);
        const auto threads = static_cast<std::size_t>(run.threads);
        TaskTree tree;
        tree.roots = std::move(left);
        std::vector<SearchCache> caches(threads + 1);
        tree.perform = [&](int worker, const std::vector<std::uint8_t>& prefix, TaskOutcome& out,
                           TaskShare& share) {
            Slot slot;
            slot.part = part;
            std::vector<std::vector<std::uint8_t>> rest;
            const bool whole = implications_under(
                *run.g, *part.order, u, *run.header, root, caches[static_cast<std::size_t>(worker)],
                number, prefix.data(), static_cast<int>(prefix.size()), collect(slot, nullptr, 0),
                PROBE_NODES, &rest, &share);
            out.held = std::move(slot.found);
            out.count = slot.counted;
            out.cut = !whole;
            out.parts = std::move(rest);
        };
        tree.consume = [&](TaskOutcome& done) {
            if (run.count)
                run.counted(done.count);
            else
                write_found(part, done.held, *made_for_flush);
        };
        tree.most_held = FOUND_BYTES * threads;
        // The calling thread performs the tasks it waits for: one thread fewer.
        run_task_tree(tree, run.threads - 1);
    }

    // The size on the calling thread alone.
    void serial(PartSource& parts) {
        auto emit = [&](Matrix& found) {
            if (run.count)
                run.counted(1);
            else
                run.write(found);
        };
        Part part;
        while (next_part(parts, part)) {
            search_part(*run.g, *run.header, part, emit, searches[0]);
            run.beat(before + static_cast<std::size_t>(part.order - run.orders->data()));
        }
    }

    // The units of one order, the item of a run without -r.
    struct Segment {
        Part part; // the unit, whole
        std::vector<std::uint8_t> found;
        long long counted = 0;
        // A heavy unit: what its first search left undone, and the search
        // as set up for the threads to copy.
        bool heavy = false;
        std::vector<std::vector<std::uint8_t>> left;
        UnitRoot root;
    };
    struct OrderSlot {
        std::size_t first = 0, last = 0; // the orders of the item
        std::vector<Segment> segments;   // the units not written yet
        std::size_t bytes = 0;           // that they hold
        bool writing = false;            // the units are written as they are searched
        long long counted = 0;           // with -c, of the units not held
    };

    // Writes what a segment holds (with -c hands its count on), then for a
    // heavy unit searches what is left of it on every thread.
    void flush(Segment& seg) {
        if (run.count)
            run.counted(seg.counted);
        else
            write_found(seg.part, seg.found, *made_for_flush);
        seg.found = {};
        if (seg.heavy) search_heavy(seg.part, seg.root, std::move(seg.left));
        seg.root = nullptr;
    }

    // The units of the item's orders: each on a budget of nodes, kept, or
    // when the slot may write (`writing`), written as found. A slot that
    // holds more than FOUND_BYTES waits for its turn and writes from then on.
    void search_orders(OrderSlot& slot, std::size_t item, OrderedTurns* turns, SearchCache& cache) {
        for (std::size_t at = slot.first; at < slot.last; ++at) {
            const Order& o = (*run.orders)[at];
            UpperWalk walk = upper_walk(*run.g, o);
            Upper upper;
            for (std::size_t k = 0; next_upper(walk, upper); ++k) {
                Segment seg;
                seg.part.order = &o;
                seg.part.unit = std::make_shared<Unit>();
                seg.part.unit->upper = std::move(upper);
                seg.part.unit->number = ((before + at) << 24) + k + 1;
                search_unit(seg, cache);
                if (slot.writing) {
                    flush(seg);
                    continue;
                }
                // A unit with nothing to write and nothing left is not held:
                // with -c its count is carried. So memory grows with what is
                // found, not with the number of units (millions of negations
                // of one order under -N reversing).
                if (!seg.heavy && seg.found.empty()) {
                    slot.counted += seg.counted;
                    continue;
                }
                std::size_t bytes = seg.found.size() + sizeof(Segment);
                for (const std::vector<std::uint8_t>& prefix : seg.left) bytes += prefix.size();
                slot.bytes += bytes;
                const std::size_t all = window_bytes += bytes;
                slot.segments.push_back(std::move(seg));
                if (turns == nullptr ||
                    (slot.bytes < FOUND_BYTES && all < WINDOW_BYTES * run_threads()))
                    continue;
                turns->wait(item);
                release(slot);
                slot.writing = true;
            }
        }
    }

    std::size_t run_threads() const { return static_cast<std::size_t>(run.threads); }

    // Writes what the slot holds, in its turn, and frees it.
    void release(OrderSlot& slot) {
        for (Segment& seg : slot.segments) flush(seg);
        slot.segments.clear();
        window_bytes -= slot.bytes;
        slot.bytes = 0;
    }

    // A unit on a budget of nodes: what it found, and when it ran out what
    // is left.
    void search_unit(Segment& seg, SearchCache& cache) {
        Slot probe;
        probe.part = seg.part;
        seg.heavy = !implications_within(*run.g, *seg.part.order, seg.part.unit->upper, *run.header,
                                         collect(probe, nullptr, 0), PROBE_NODES, cache,
                                         unit_number(seg.part), &seg.left);
        seg.found = std::move(probe.found);
        seg.counted = probe.counted;
        if (seg.heavy) seg.root = root_of(cache);
    }

    // A size without -r: runs of orders are the items, each searched by one
    // thread with its units; in the size's first batch the calling thread
    // takes the first orders alone until SERIAL_START has passed. `order_ns`, what
    // an order has cost so far, is brought up to date.
    void by_orders(bool first_batch, double& order_ns) {
        using Clock = std::chrono::steady_clock;
        const std::size_t orders = run.orders->size();
        std::size_t next = 0;
        const auto start = Clock::now();
        while (first_batch && next < orders && Clock::now() - start < SERIAL_START) {
            OrderSlot slot;
            slot.first = next++;
            slot.last = next;
            slot.writing = true;
            search_orders(slot, 0, nullptr, searches[0]);
            run.beat(before + next);
        }
        auto nanoseconds = [](Clock::duration d) {
            return static_cast<double>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
        };
        if (next > 0) order_ns = nanoseconds(Clock::now() - start) / static_cast<double>(next);
        if (next == orders) return;
        // Items of ITEM_NS or more, so that handing them over costs nothing
        // beside them (orders of lattices may cost a microsecond each), and
        // enough of them for every thread many times over. Before anything
        // is measured the items are small.
        const auto threads = static_cast<std::size_t>(run.threads);
        const std::size_t left = orders - next;
        const std::size_t by_cost = order_ns > 0 ? static_cast<std::size_t>(ITEM_NS / order_ns) : 1;
        const std::size_t per_item =
            std::max<std::size_t>(1, std::min(by_cost, left / (ITEMS_A_THREAD * threads)));
        // The time each worker spends on its items.
        std::vector<double> busy(threads, 0.0);
        std::vector<OrderSlot> slots(threads * WINDOW_ITEMS);
        OrderedTurns turns;
        OrderedRun outer;
        outer.window = slots.size();
        const std::size_t first = next;
        outer.produce = [&](std::size_t k, std::size_t s) {
            const std::size_t from = first + k * per_item;
            if (from >= orders) return false;
            OrderSlot& slot = slots[s];
            slot.first = from;
            slot.last = std::min(orders, from + per_item);
            slot.segments.clear();
            slot.bytes = 0;
            slot.writing = false;
            slot.counted = 0;
            return true;
        };
        outer.work = [&](int worker, std::size_t s) {
            OrderSlot& slot = slots[s];
            const auto began = Clock::now();
            search_orders(slot, (slot.first - first) / per_item, &turns,
                          searches[static_cast<std::size_t>(worker)]);
            busy[static_cast<std::size_t>(worker)] += nanoseconds(Clock::now() - began);
        };
        outer.consume = [&](std::size_t k, std::size_t s) {
            OrderSlot& slot = slots[s];
            if (run.count) run.counted(slot.counted);
            release(slot);
            run.beat(before + slot.last);
            turns.pass(k);
            return true;
        };
        run_ordered(outer, run.threads);
        double spent = 0;
        for (double ns : busy) spent += ns;
        order_ns = spent / static_cast<double>(left);
    }

    void parallel(PartSource& parts) {
        std::vector<Slot> slots(static_cast<std::size_t>(run.threads) * 4);
        OrderedTurns turns;
        OrderedRun outer;
        outer.window = slots.size();
        outer.produce = [&](std::size_t k, std::size_t s) {
            Slot& slot = slots[s];
            if (!next_part(parts, slot.part)) return false;
            slot.item = k;
            slot.found.clear();
            slot.counted = 0;
            slot.writing = false;
            return true;
        };
        // A part that is a whole unit is searched on a budget of nodes; in its
        // turn, what is left of a heavy one is searched on every thread.
        outer.work = [&](int worker, std::size_t s) {
            Slot& slot = slots[s];
            SearchCache& cache = searches[static_cast<std::size_t>(worker)];
            slot.heavy = false;
            slot.left.clear();
            slot.root = nullptr;
            if (slot.part.shares > 1) {
                search_part(*run.g, *run.header, slot.part, collect(slot, &turns, worker), cache);
                return;
            }
            slot.heavy =
                !implications_within(*run.g, *slot.part.order, slot.part.unit->upper, *run.header,
                                     collect(slot, &turns, worker), PROBE_NODES, cache,
                                     unit_number(slot.part), &slot.left);
            if (slot.heavy) slot.root = root_of(cache);
        };
        outer.consume = [&](std::size_t k, std::size_t s) {
            take(slots[s], turns, k);
            return true;
        };
        run_ordered(outer, run.threads);
    }
};

} // namespace

void run_size(const SizeRun& run, SizeState& state) {
    const std::vector<Order>& orders = *run.orders;
    if (orders.empty()) return;
    Runner runner(run, orders.front().n, state.orders_before);
    const bool cut = run.modulus > 1;
    const bool first = !state.begun;
    state.begun = true;
    if (run.threads > 1 && !cut) {
        runner.by_orders(first, state.order_ns);
    } else {
        PartSource& parts = state.parts;
        if (first) {
            parts = part_source(*run.g, orders, run.residue, run.modulus, cut);
            parts.shares = cut ? shares_per_unit(run.orders_in_size) : 1;
            parts.next_share = parts.shares;
        } else {
            // The units of the batch before are all taken.
            parts.orders = &orders;
            parts.next_order = 0;
        }
        if (run.threads == 1)
            runner.serial(parts);
        else
            runner.parallel(parts);
    }
    state.orders_before += orders.size();
}
