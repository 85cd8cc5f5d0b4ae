// Orders are grown one element at a time, each new element maximal: every
// finite order arises so from the order without one of its maximal
// elements, and the numbering stays a linear extension. A child is kept when
// its canonical form is new among the children of its size, and kept in its
// canonical numbering. Each kind grows what it is closed under:
// - partial orders: every down-set of the parent may lie below the new
//   element;
// - lattices: a lattice is a meet-semilattice with a top added, and a
//   meet-semilattice without a maximal element is one again, so
//   meet-semilattices are grown (the new element's down-set must meet the
//   down-set of every element in a greatest element), then topped;
// - distributive lattices: by Birkhoff's theorem they are the lattices of
//   down-sets of partial orders, one for each order up to isomorphism, so
//   the orders with exactly n down-sets are grown (adding elements only adds
//   down-sets, which bounds the growth) and their down-set lattices built;
// - chains: one for each size.
#include "matgen_orders.h"

#include "canonical.h"
#include "iso_classes.h"

#include "RM_ordered.h"

#include <algorithm>

namespace {

constexpr std::uint32_t bit(int e) {
    return 1u << e;
}

// The elements below x, x among them.
std::uint32_t down(const Order& o, int x) {
    std::uint32_t d = 0;
    for (int y = 0; y < o.n; ++y)
        if (o.above[y] >> x & 1u) d |= bit(y);
    return d;
}

// The order as tables for the canonical forms.
IsoTables order_tables(const Order& o) {
    IsoTables t;
    t.n = o.n;
    for (int x = 0; x < o.n; ++x) t.above[x] = o.above[x];
    return t;
}

// The order with element x renumbered number[x].
Order renumbered(const Order& o, const std::uint8_t* number) {
    Order c;
    c.n = o.n;
    for (int x = 0; x < o.n; ++x) {
        std::uint32_t row = 0;
        for (std::uint32_t s = o.above[x]; s != 0; s &= s - 1) row |= bit(number[__builtin_ctz(s)]);
        c.above[number[x]] = row;
    }
    return c;
}

// The order in its canonical numbering, and its key.
Order canonical(const Order& o, std::vector<std::uint8_t>& key) {
    const IsoTables t = order_tables(o);
    const CanonicalForm f = canonical_form(t);
    renumbered_key(t, f.number, key);
    return renumbered(o, f.number);
}

// Calls visit(D) for every down-set D of o.
template <typename Visit> void each_down_set(const Order& o, Visit&& visit) {
    std::uint32_t below[MAXEL];
    for (int x = 0; x < o.n; ++x) below[x] = down(o, x) & ~bit(x);
    auto step = [&](auto& self, int x, std::uint32_t d) -> void {
        if (x == o.n) {
            visit(d);
            return;
        }
        self(self, x + 1, d);
        if ((below[x] & ~d) == 0) self(self, x + 1, d | bit(x));
    };
    step(step, 0, 0);
}

Order with_maximal(const Order& o, std::uint32_t below) {
    Order c = o;
    const int t = o.n;
    c.n = t + 1;
    for (std::uint32_t s = below; s != 0; s &= s - 1) c.above[__builtin_ctz(s)] |= bit(t);
    c.above[t] = bit(t);
    return c;
}

// The canonical key of o with element x marked (a unary table sending every
// element to x): equal for two marks exactly when an automorphism of o
// carries one onto the other.
void marked_key(const Order& o, int x, std::vector<std::uint8_t>& key) {
    IsoTables t = order_tables(o);
    t.nun = 1;
    for (int y = 0; y < o.n; ++y) t.un[0][y] = static_cast<std::uint8_t>(x);
    CanonicalForm f = canonical_form(t);
    renumbered_key(t, f.number, key);
}

// The children of one parent, one of each isomorphism class whose canonical
// parent it is, by canonical augmentation: a child (the parent with a new
// maximal element t) is kept only when t is, up to an automorphism of the
// child, the maximal element that the child's canonical numbering puts last,
// so that every class comes from one parent only; the children of one parent
// are told apart by their keys, held for that parent alone.
template <typename Accept>
void children_of(const Order& p, Accept& accept, std::vector<Order>& children) {
    std::vector<std::uint8_t> key, mine, last;
    IsoClasses siblings;
    each_down_set(p, [&](std::uint32_t d) {
        if (!accept(p, d)) return;
        const Order child = with_maximal(p, d);
        const int t = p.n;
        const IsoTables tables = order_tables(child);
        const CanonicalForm f = canonical_form(tables);
        int m = 0;
        while (f.number[m] != child.n - 1) ++m;
        if (m != t) {
            // Elements of one orbit have as many elements below them.
            if (__builtin_popcount(down(child, m)) != __builtin_popcount(down(child, t))) return;
            marked_key(child, t, mine);
            marked_key(child, m, last);
            if (mine != last) return;
        }
        renumbered_key(tables, f.number, key);
        if (find_or_add(siblings, key, 1) != 0) return;
        children.push_back(renumbered(child, f.number));
    });
}

// The children of every parent, in the parents' order. Each parent's
// children are found on their own, so runs of parents go to the threads of
// the ordered engine and are joined in order: the same list on every number
// of threads.
template <typename Accept>
std::vector<Order> grow(const std::vector<Order>& parents, Accept&& accept, int threads) {
    std::vector<Order> children;
    if (threads <= 1 || parents.size() < 64) {
        for (const Order& p : parents) children_of(p, accept, children);
        return children;
    }
    const std::size_t run =
        std::max<std::size_t>(1, parents.size() / (16 * static_cast<std::size_t>(threads)));
    struct Slot {
        std::size_t first = 0, last = 0;
        std::vector<Order> found;
    };
    std::vector<Slot> slots(4 * static_cast<std::size_t>(threads));
    OrderedRun engine;
    engine.window = slots.size();
    engine.produce = [&](std::size_t k, std::size_t s) {
        if (k * run >= parents.size()) return false;
        slots[s].first = k * run;
        slots[s].last = std::min(parents.size(), (k + 1) * run);
        return true;
    };
    engine.work = [&](int, std::size_t s) {
        Slot& slot = slots[s];
        slot.found.clear();
        for (std::size_t k = slot.first; k < slot.last; ++k)
            children_of(parents[k], accept, slot.found);
    };
    engine.consume = [&](std::size_t, std::size_t s) {
        children.insert(children.end(), slots[s].found.begin(), slots[s].found.end());
        return true;
    };
    run_ordered(engine, threads);
    return children;
}

std::vector<Order> one_element() {
    Order o;
    o.n = 1;
    o.above[0] = 1;
    return {o};
}

std::vector<Order> partial_orders(int n, int threads) {
    std::vector<Order> level = one_element();
    for (int k = 1; k < n; ++k)
        level = grow(
            level, [](const Order&, std::uint32_t) { return true; }, threads);
    return level;
}

// Whether the new element below which d lies keeps o a meet-semilattice:
// d meets the down-set of every element in a greatest element.
bool keeps_meets(const Order& o, std::uint32_t d) {
    if (d == 0) return false; // the bottom lies below everything
    for (int x = 0; x < o.n; ++x) {
        std::uint32_t common = d & down(o, x);
        bool greatest = false;
        for (std::uint32_t s = common; s != 0 && !greatest; s &= s - 1)
            greatest = (common & ~down(o, __builtin_ctz(s))) == 0;
        if (!greatest) return false;
    }
    return true;
}

std::vector<Order> lattices(int n, int threads) {
    if (n == 1) return one_element();
    std::vector<Order> level = one_element();
    for (int k = 1; k < n - 1; ++k) level = grow(level, keeps_meets, threads);
    std::vector<Order> out;
    std::vector<std::uint8_t> key;
    for (const Order& semilattice : level)
        out.push_back(canonical(with_maximal(semilattice, (1u << semilattice.n) - 1), key));
    return out;
}

int count_down_sets(const Order& o, int limit) {
    int count = 0;
    each_down_set(o, [&](std::uint32_t) { ++count; });
    return std::min(count, limit + 1);
}

std::vector<Order> distributive_lattices(int n, int threads) {
    // The orders (of their join-irreducibles) with exactly n down-sets, the
    // empty order among them for n = 1.
    std::vector<Order> found;
    Order empty;
    empty.n = 0;
    if (n == 1) found.push_back(empty);
    std::vector<Order> level{empty};
    while (!level.empty()) {
        std::vector<Order> next;
        if (level[0].n == 0) {
            next = one_element();
        } else {
            next = grow(
                level,
                [&](const Order& p, std::uint32_t d) {
                    return count_down_sets(with_maximal(p, d), n) <= n;
                },
                threads);
        }
        for (const Order& o : next)
            if (count_down_sets(o, n) == n) found.push_back(o);
        level.swap(next);
        if (!level.empty() && level[0].n >= n - 1) break;
    }
    std::vector<Order> out;
    std::vector<std::uint8_t> key;
    for (const Order& p : found) {
        std::vector<std::uint32_t> sets;
        each_down_set(p, [&](std::uint32_t d) { sets.push_back(d); });
        // Numbered by size, a linear extension of inclusion.
        std::stable_sort(sets.begin(), sets.end(), [](std::uint32_t a, std::uint32_t b) {
            return __builtin_popcount(a) < __builtin_popcount(b);
        });
        Order l;
        l.n = static_cast<int>(sets.size());
        for (int x = 0; x < l.n; ++x) {
            l.above[x] = 0;
            for (int y = 0; y < l.n; ++y)
                if ((sets[static_cast<std::size_t>(x)] & ~sets[static_cast<std::size_t>(y)]) == 0)
                    l.above[x] |= bit(y);
        }
        out.push_back(canonical(l, key));
    }
    return out;
}

} // namespace

std::vector<Order> orders_up_to_isomorphism(OrderKind kind, int n, int threads) {
    switch (kind) {
    case OrderKind::chain: {
        Order c;
        c.n = n;
        for (int x = 0; x < n; ++x) c.above[x] = ~((1u << x) - 1) & ((1u << n) - 1);
        return {c};
    }
    case OrderKind::poset:
        return partial_orders(n, threads);
    case OrderKind::lattice:
        return lattices(n, threads);
    case OrderKind::distributive:
        return distributive_lattices(n, threads);
    }
    return {};
}
