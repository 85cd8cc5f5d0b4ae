// On one thread each matrix is written as it is found: a unit may hold
// millions of them. On several, the parts go through the ordered engine and
// are written in their order, so the output is the one thread's. Without -r
// the parts are whole units, and a size starts on the calling thread: the
// threads start only when it has taken SERIAL, since starting them costs
// more than a small size takes. A unit is first searched on a budget of
// nodes; one that needs more is heavy, and when its turn comes it is cut by
// its plan into runs of prefixes searched on every thread, which keeps the
// cores busy when one unit holds most of the work. With -r the parts are
// the fixed shares of every unit, the same on every machine.
#include "matgen_run.h"

#include "RM_cmdline.h"
#include "RM_ordered.h"
#include "matgen_cells.h"
#include "matgen_parts.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

// A part that has found FOUND_BYTES of matrices waits for its turn and then
// writes what it finds itself, so the window holds at most that much a slot.
constexpr std::size_t FOUND_BYTES = std::size_t{1} << 20;
// The nodes a unit is searched on before it counts as heavy.
constexpr std::size_t PROBE_NODES = 4096;
constexpr auto SERIAL = std::chrono::milliseconds(20);

struct Slot {
    Part part;
    std::size_t item = 0;            // the part's number in its run
    std::size_t first = 0, last = 0; // of a heavy unit: the prefixes of its plan
    std::vector<std::uint8_t> found; // the matrices kept, their stored cells
    long long counted = 0;           // with -c, the matrices found
    bool writing = false;            // the part writes what it finds
    bool heavy = false;              // the probe ran out of nodes
    UnitPlan plan;                   // of a heavy unit, made by the worker
};

// The turn of the parts of one ordered run: the part written next.
struct Turns {
    std::mutex mu;
    std::condition_variable cv;
    std::size_t turn = 0;
};

struct Runner {
    const SizeRun& run;
    int n;
    Cells layout;
    std::size_t stored;
    std::vector<SearchCache> searches;            // a thread's, for the unit at work
    std::vector<std::unique_ptr<Matrix>> records; // a thread's, made when it first writes
    std::unique_ptr<Matrix> made;                 // the calling thread's

    Runner(const SizeRun& r, int size)
        : run(r), n(size), layout(cells_for(*r.g, size)),
          stored(static_cast<std::size_t>(layout.stored)),
          searches(static_cast<std::size_t>(r.threads)),
          records(static_cast<std::size_t>(r.threads)), made(mat_initial()) {
        *made = *r.header;
    }

    // `record` holds the header's flags already: the part sets its levels.
    void write_found(const Slot& slot, Matrix& record) const {
        if (slot.found.empty()) return;
        const Order& o = *slot.part.order;
        const Upper& up = slot.part.unit->upper;
        record.siz = n - 1;
        for (int x = 0; x < n; ++x) {
            record.neg[x] = up.neg[static_cast<std::size_t>(x)];
            record.des[x] = static_cast<int>(up.designated >> x & 1u);
            for (int y = 0; y < n; ++y) record.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
        }
        for (std::size_t k = 0; k + stored <= slot.found.size(); k += stored) {
            load_cells(layout, slot.found.data() + k, record);
            run.write(record);
        }
    }

    // What a worker does with a matrix its part found: counts it, keeps it
    // in the slot, or (`may_write`, past FOUND_BYTES) writes it in its turn.
    std::function<void(Matrix&)> collect(Slot& slot, Turns& turns, int worker, bool may_write,
                                         std::vector<std::unique_ptr<Matrix>>& own_records) {
        return [this, &slot, &turns, worker, may_write, &own_records](Matrix& found) {
            if (run.count) {
                ++slot.counted;
            } else if (slot.writing) {
                run.write(found);
            } else {
                const std::size_t at = slot.found.size();
                slot.found.resize(at + stored);
                store_cells(layout, found, slot.found.data() + at);
                if (slot.found.size() < FOUND_BYTES || !may_write) return;
                {
                    std::unique_lock<std::mutex> lock(turns.mu);
                    turns.cv.wait(lock, [&] { return turns.turn == slot.item; });
                }
                std::unique_ptr<Matrix>& own = own_records[static_cast<std::size_t>(worker)];
                if (own == nullptr) {
                    own = mat_initial();
                    *own = *run.header;
                }
                write_found(slot, *own);
                slot.found.clear();
                slot.writing = true;
            }
        };
    }

    // Takes a finished part on the calling thread, in order.
    void take(Slot& slot, Turns& turns, std::size_t k) {
        if (run.count)
            run.counted(slot.counted);
        else
            write_found(slot, *made);
        run.beat(static_cast<std::size_t>(slot.part.order - run.orders->data()));
        {
            std::lock_guard<std::mutex> lock(turns.mu);
            turns.turn = k + 1;
        }
        turns.cv.notify_all();
    }

    static std::size_t unit_number(const Part& part) {
        return part.unit->number | static_cast<std::size_t>(part.order->n) << 48;
    }

    UnitPlan plan_heavy(const Part& part) const {
        const auto threads = static_cast<std::size_t>(run.threads);
        return plan_unit(*run.g, *part.order, part.unit->upper, *run.header, 32 * threads);
    }

    // A heavy unit, cut by its plan into runs of prefixes on every thread.
    void search_heavy(const Part& part, const UnitPlan& plan) {
        const auto threads = static_cast<std::size_t>(run.threads);
        const Upper& u = part.unit->upper;
        const std::size_t prefixes = plan_size(plan);
        const std::size_t runs = std::min(prefixes, 64 * threads);
        std::vector<Slot> slots(4 * threads);
        std::vector<SearchCache> caches(threads);
        std::vector<std::unique_ptr<Matrix>> inner_records(threads);
        Turns turns;
        OrderedRun inner;
        inner.window = slots.size();
        inner.produce = [&](std::size_t k, std::size_t s) {
            if (k == runs) return false;
            Slot& slot = slots[s];
            slot.part = part;
            slot.item = k;
            slot.first = k * prefixes / runs;
            slot.last = (k + 1) * prefixes / runs;
            slot.found.clear();
            slot.counted = 0;
            slot.writing = false;
            return true;
        };
        inner.work = [&](int worker, std::size_t s) {
            Slot& slot = slots[s];
            implications_below(*run.g, *part.order, u, *run.header, plan, slot.first, slot.last,
                               collect(slot, turns, worker, true, inner_records),
                               caches[static_cast<std::size_t>(worker)], unit_number(part));
        };
        inner.consume = [&](std::size_t k, std::size_t s) {
            take(slots[s], turns, k);
            return true;
        };
        run_ordered(inner, run.threads);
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
            run.beat(static_cast<std::size_t>(part.order - run.orders->data()));
        }
    }

    // A unit on the calling thread, as the threads would: false when it is
    // heavy and was searched on every thread.
    void probe_here(const Part& part) {
        Slot slot;
        slot.part = part;
        Turns turns;
        const bool whole = implications_within(*run.g, *part.order, part.unit->upper, *run.header,
                                               collect(slot, turns, 0, false, records), PROBE_NODES,
                                               searches[0], unit_number(part));
        if (whole)
            take(slot, turns, 0);
        else
            search_heavy(part, plan_heavy(part));
    }

    void parallel(PartSource& parts, bool probed) {
        std::vector<Slot> slots(static_cast<std::size_t>(run.threads) * 4);
        Turns turns;
        OrderedRun outer;
        outer.window = slots.size();
        outer.produce = [&](std::size_t k, std::size_t s) {
            Slot& slot = slots[s];
            if (!next_part(parts, slot.part)) return false;
            slot.item = k;
            slot.found.clear();
            slot.counted = 0;
            slot.writing = false;
            slot.heavy = false;
            return true;
        };
        outer.work = [&](int worker, std::size_t s) {
            Slot& slot = slots[s];
            SearchCache& cache = searches[static_cast<std::size_t>(worker)];
            if (!probed) {
                search_part(*run.g, *run.header, slot.part,
                            collect(slot, turns, worker, true, records), cache);
                return;
            }
            // A probe never writes: what it found is dropped when it runs out.
            slot.heavy =
                !implications_within(*run.g, *slot.part.order, slot.part.unit->upper, *run.header,
                                     collect(slot, turns, worker, false, records), PROBE_NODES,
                                     cache, unit_number(slot.part));
            if (slot.heavy) {
                slot.found.clear();
                slot.counted = 0;
                slot.plan = plan_heavy(slot.part);
            }
        };
        outer.consume = [&](std::size_t k, std::size_t s) {
            Slot& slot = slots[s];
            if (slot.heavy) {
                search_heavy(slot.part, slot.plan);
                slot.plan = UnitPlan{};
            }
            take(slot, turns, k);
            return true;
        };
        run_ordered(outer, run.threads);
    }
};

} // namespace

void run_size(const SizeRun& run) {
    const std::vector<Order>& orders = *run.orders;
    if (orders.empty()) return;
    Runner runner(run, orders.front().n);
    const bool cut = run.modulus > 1;
    PartSource parts = part_source(*run.g, orders, run.residue, run.modulus, cut);
    if (run.threads == 1) {
        runner.serial(parts);
        return;
    }
    if (!cut) {
        const auto start = std::chrono::steady_clock::now();
        Part part;
        while (std::chrono::steady_clock::now() - start < SERIAL) {
            if (!next_part(parts, part)) return;
            runner.probe_here(part);
        }
    }
    runner.parallel(parts, !cut);
}
