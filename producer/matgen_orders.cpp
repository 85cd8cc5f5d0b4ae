// Orders are grown one element at a time, each new element maximal: every
// finite order arises so from the order without one of its maximal
// elements, and the numbering stays a linear extension. Each kind grows what
// it is closed under:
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
// A child is kept by canonical augmentation (see children_of), so each class
// is grown once and nothing found is looked up: the growth is a tree, walked
// depth first.
#include "producer/matgen_orders.h"

#include "algebra/canonical.h"
#include "producer/matgen_order_group.h"

#include "parallel/RM_tasks.h"
#include "record/RM_bits.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace {

// A walk on a thread of a task tree asks every SHARE_NODES nodes whether a
// thread waits for work.
constexpr std::size_t SHARE_NODES = 16;

constexpr std::uint32_t bit(int e) {
    return 1u << e;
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

// The order in its canonical numbering.
Order canonical(const Order& o) {
    return renumbered(o, canonical_form(order_tables(o)).number);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 31);
}

// What the growth of a parent reads of it: each element's down-set (itself
// in it), how many elements lie below and above it, and the maximal ones.
struct Parent {
    const Order* o = nullptr;
    std::uint32_t down[MAXEL];
    int below[MAXEL], above[MAXEL];
    // The second test's weight of each element, without and with the new
    // element above it.
    std::uint64_t weight[2][MAXEL];
    std::uint32_t maximal = 0;
    // The maximal elements with exactly k elements below, and with more.
    std::uint32_t maximal_with[MAXEL + 2], maximal_over[MAXEL + 2];
    // x's twins (the same elements strictly below and above) numbered after
    // it, where the parent's automorphisms are known to be exchanges of
    // twins.
    std::uint32_t later[MAXEL];
};

// The maximal elements by how many lie below them.
void note_maximal(Parent& p) {
    const int n = p.o->n;
    for (int k = 0; k <= n + 1; ++k) p.maximal_with[k] = 0;
    for (std::uint32_t m = p.maximal; m != 0; m &= m - 1)
        p.maximal_with[p.below[__builtin_ctz(m)]] |= m & -m;
    p.maximal_over[n + 1] = 0;
    for (int k = n; k >= 0; --k) p.maximal_over[k] = p.maximal_over[k + 1] | p.maximal_with[k + 1];
}

Parent parent_of(const Order& o) {
    Parent p;
    p.o = &o;
    for (int x = 0; x < o.n; ++x) p.down[x] = 0;
    for (int y = 0; y < o.n; ++y)
        for (std::uint32_t s = o.above[y]; s != 0; s &= s - 1) p.down[__builtin_ctz(s)] |= bit(y);
    for (int x = 0; x < o.n; ++x) {
        p.below[x] = count_bits(p.down[x]);
        p.above[x] = count_bits(o.above[x]);
        if (o.above[x] == bit(x)) p.maximal |= bit(x);
        for (int with = 0; with < 2; ++with)
            p.weight[with][x] = mix(static_cast<std::uint64_t>(p.below[x]),
                                    static_cast<std::uint64_t>(p.above[x] + with));
    }
    note_maximal(p);
    return p;
}

// The child of p with a new element above d, as parent_of(child) would give
// it, from p's tables: only the elements of d and the new one change.
Parent grown(const Parent& p, const Order& child, std::uint32_t d) {
    Parent c;
    const int t = child.n - 1;
    c.o = &child;
    std::copy(p.down, p.down + t, c.down);
    std::copy(p.below, p.below + t, c.below);
    std::copy(p.above, p.above + t, c.above);
    std::copy(p.weight[0], p.weight[0] + t, c.weight[0]);
    std::copy(p.weight[1], p.weight[1] + t, c.weight[1]);
    c.down[t] = d | bit(t);
    c.below[t] = count_bits(d) + 1;
    c.above[t] = 1;
    c.weight[0][t] = mix(static_cast<std::uint64_t>(c.below[t]), 1);
    c.weight[1][t] = mix(static_cast<std::uint64_t>(c.below[t]), 2);
    for (std::uint32_t m = d; m != 0; m &= m - 1) {
        const int x = __builtin_ctz(m);
        ++c.above[x];
        c.weight[0][x] = p.weight[1][x];
        c.weight[1][x] =
            mix(static_cast<std::uint64_t>(c.below[x]), static_cast<std::uint64_t>(c.above[x] + 1));
    }
    c.maximal = (p.maximal & ~d) | bit(t);
    note_maximal(c);
    return c;
}

// Calls visit(D) for every down-set D of the parent, those without an
// element before those with it, element by element (a walk with a stack of
// its own rather than a recursion, which is paid for at every candidate).
template <typename Visit> void each_down_set(const Parent& p, Visit&& visit) {
    const int n = p.o->n;
    std::uint32_t set[MAXEL + 1];
    int next[MAXEL + 1];
    int top = 0;
    set[0] = 0;
    next[0] = 0;
    while (top >= 0) {
        const std::uint32_t d = set[top];
        const int x = next[top];
        if (x == n) {
            --top;
            visit(d);
            continue;
        }
        // The set with x is walked after the one without it.
        if ((p.down[x] & ~bit(x) & ~d) == 0) {
            set[top] = d | bit(x);
            next[top] = x + 1;
            ++top;
        } else {
            next[top] = x + 1;
            continue;
        }
        set[top] = d;
        next[top] = x + 1;
    }
}

// Calls visit(D, |D|) for the down-sets D of the parent that leave no maximal
// element with more elements below it than the new element would have
// (|D| + 1). That is the first test of a canonical child (tied_with_new).
// - The complement, an up-set, is grown from the last element down. An
//   up-set that holds a maximal element x may hold at most n + 1 - below(x)
//   elements, which cuts the walk short.
// - The sets are given from the last element down, those with it in D first.
//   So the first of the sets that an exchange of twins carries onto each
//   other holds the twins numbered last.
// - With `twins_first` only those first sets are given (first_of_twins): an
//   element whose later twin is out of D is out of D too.
template <typename Visit> void each_candidate(const Parent& p, bool twins_first, Visit&& visit) {
    const int n = p.o->n;
    const std::uint32_t all = (1u << n) - 1;
    // An element not yet decided may always join the up-set: every element
    // above it is decided, and one out of the up-set would have taken it
    // out too (`out` is closed downwards). So only the elements that branch
    // are stepped on, the highest undecided first.
    struct State {
        std::uint32_t up, out;
        int size, bound;
    };
    // The set with x in D is followed at once; the one with x in the up-set
    // waits on the stack.
    State stack[MAXEL + 2];
    int top = 0;
    State s = {0, 0, 0, n + 1};
    for (;;) {
        const std::uint32_t open = all & ~(s.up | s.out);
        if (open == 0 || s.size == s.bound) {
            // The rest lies in D; with `twins_first`, an element with a
            // later twin in the up-set may not.
            bool first = true;
            if (twins_first)
                for (std::uint32_t m = open; m != 0 && first; m &= m - 1)
                    first = (p.later[__builtin_ctz(m)] & s.up) == 0;
            if (first) visit(all & ~s.up, n - s.size);
            if (top == 0) return;
            s = stack[--top];
            continue;
        }
        const int x = 31 - __builtin_clz(open);
        int bound = s.bound;
        if (p.maximal >> x & 1u) bound = std::min(bound, n + 1 - p.below[x]);
        const bool up = s.size + 1 <= bound;
        if (twins_first && (p.later[x] & s.up) != 0) {
            if (up) {
                s = {s.up | bit(x), s.out, s.size + 1, bound};
            } else {
                if (top == 0) return;
                s = stack[--top];
            }
            continue;
        }
        if (up) stack[top++] = {s.up | bit(x), s.out, s.size + 1, bound};
        s.out |= p.down[x];
    }
}

Order with_maximal(const Order& o, std::uint32_t below) {
    Order c = o;
    const int t = o.n;
    c.n = t + 1;
    for (std::uint32_t s = below; s != 0; s &= s - 1) c.above[__builtin_ctz(s)] |= bit(t);
    c.above[t] = bit(t);
    return c;
}

// Whether the new element below which d lies keeps the parent a
// meet-semilattice: d meets the down-set of every element in a greatest
// element. The numbering is a linear extension, so a greatest element of a
// set is its highest-numbered one; and the intersection is a down-set, so
// that element is greatest exactly when its down-set is all of it.
bool keeps_meets(const Parent& p, std::uint32_t d) {
    if (d == 0) return false; // the bottom lies below everything
    // An element x of d (a down-set) meets it in its own down-set, whose
    // greatest element is x.
    for (std::uint32_t xs = ((1u << p.o->n) - 1) & ~d; xs != 0; xs &= xs - 1) {
        const std::uint32_t common = d & p.down[__builtin_ctz(xs)];
        if (common == 0 || p.down[31 - __builtin_clz(common)] != common) return false;
    }
    return true;
}

int count_down_sets(const Order& o, int limit) {
    const Parent p = parent_of(o);
    int count = 0;
    each_down_set(p, [&](std::uint32_t) { ++count; });
    return std::min(count, limit + 1);
}

// Whether the parent may grow an element above d: every down-set for
// partial orders, those that keep meets for lattices, and for distributive
// lattices those that leave at most `limit` down-sets.
bool may_grow(OrderKind kind, const Parent& p, std::uint32_t d, int limit) {
    switch (kind) {
    case OrderKind::lattice:
        return keeps_meets(p, d);
    case OrderKind::distributive:
        return count_down_sets(with_maximal(*p.o, d), limit) <= limit;
    default:
        return true;
    }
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

// Whether the node's m elements, with_point[v] of them at point v (from 1),
// go one to one into ranges of values: [1, 1] (the top), room - 1 times
// [2, room] (the elements to come), and for each element of the node with
// measure a (from 1), [a + 1, a + room]. Taken by increasing point, each goes
// to the open range that ends first: if that leaves one without a range,
// there is none (the greedy choice is optimal for points and intervals).
// A range that opens later never ends sooner, so the open ranges are counted
// by their ends, and the first end with one left only moves up.
bool matched(const int* with_point, const int* with_measure, int m, int room) {
    int open[2 * MAXEL + 2] = {}; // the open ranges not taken, by their ends
    const int last = m + room;    // no range ends later
    int first = 1;                // no open range left ends sooner
    for (int v = 1; v <= m; ++v) {
        if (v == 1) ++open[1];
        if (v == 2 && room > 1) open[room] += room - 1;
        if (v >= 2) open[v - 1 + room] += with_measure[v - 1];
        first = std::max(first, v);
        for (int left = with_point[v]; left > 0;) {
            while (first <= last && open[first] == 0) ++first;
            if (first > last) return false;
            const int taken = std::min(left, open[first]);
            open[first] -= taken;
            left -= taken;
        }
    }
    return true;
}

// A parent's elements counted by how many lie below and above each, for
// the self-duality test of its children.
struct Counts {
    int with_below[MAXEL + 2] = {}, with_above[MAXEL + 2] = {};
};

Counts counts_of(const Parent& p) {
    Counts c;
    for (int x = 0; x < p.o->n; ++x) {
        ++c.with_below[p.below[x]];
        ++c.with_above[p.above[x]];
    }
    return c;
}

// may_grow_self_dual for the child of p with a new element above d, from
// p's counts: the new element is maximal, so only its own counts and the
// counts above the elements of d differ from the parent's.
bool grows_self_dual(const Parent& p, const Counts& c, std::uint32_t d, int n) {
    const int m = p.o->n + 1;
    Counts child = c;
    for (std::uint32_t s = d; s != 0; s &= s - 1) {
        const int x = __builtin_ctz(s);
        --child.with_above[p.above[x]];
        ++child.with_above[p.above[x] + 1];
    }
    ++child.with_below[count_bits(d) + 1];
    ++child.with_above[1];
    return matched(child.with_below, child.with_above, m, n - m);
}

// Room for the growth of one parent.
struct Scratch {
    std::vector<std::uint32_t> sets, tied;
    std::vector<std::uint32_t> index; // of each set, by the set
    std::vector<std::uint32_t> root;
    std::vector<std::uint8_t> mine, other;
};

constexpr std::uint32_t REJECTED = ~0u;
constexpr std::uint32_t TWIN = 1u << 31; // t has a twin

// The canonical child. The child of p with a new element t above d is kept
// only when t lies in the orbit of maximal elements that the child itself
// marks out. It marks it out by invariants that every numbering gives
// alike, in turn:
// 1. the most elements below;
// 2. among those, a sum over the elements below of how many lie below and
//    above each;
// 3. the last cell of the refined partition;
// 4. the least marked canonical key.
// The first two rules read the parent alone and tell most maximal elements
// apart (tied_with_new). canonical_child applies the rest to the child.

// The second rule, for the maximal elements `tied` with t by the first:
// REJECTED, or those still tied.
std::uint32_t second_test(const Parent& p, std::uint32_t d, int mine, std::uint32_t tied) {
    // Below and above are counted in the child: the elements of d have t
    // above them too.
    auto second = [&](std::uint32_t down) {
        std::uint64_t sum = 0;
        for (std::uint32_t m = down; m != 0; m &= m - 1) {
            const int y = __builtin_ctz(m);
            sum += p.weight[d >> y & 1u][y];
        }
        return sum;
    };
    const std::uint64_t own = second(d) + mix(static_cast<std::uint64_t>(mine), 1);
    for (std::uint32_t m = tied; m != 0; m &= m - 1) {
        const int x = __builtin_ctz(m);
        const std::uint64_t theirs = second(p.down[x]);
        if (theirs > own) return REJECTED;
        if (theirs < own) tied &= ~bit(x);
    }
    return tied;
}

// The first two rules: given D and its size, REJECTED, or the maximal
// elements still tied with t (none: kept), with TWIN where t has a twin.
// Inline, as it is called for every candidate.
inline std::uint32_t tied_with_new(const Parent& p, std::uint32_t d, int size) {
    const int mine = size + 1;
    if ((p.maximal_over[mine] & ~d) != 0) return REJECTED;
    std::uint32_t tied = p.maximal_with[mine] & ~d;
    // Twins of t, with the same elements below, are in its orbit.
    std::uint32_t twin = 0;
    for (std::uint32_t m = tied; m != 0; m &= m - 1) {
        const int x = __builtin_ctz(m);
        if ((p.down[x] & ~bit(x)) == d) {
            tied &= ~bit(x);
            twin = TWIN;
        }
    }
    if (tied == 0) return twin;
    tied = second_test(p, d, mine, tied);
    return tied == REJECTED ? REJECTED : tied | twin;
}

// Whether an exchange is an automorphism of o: the maximal elements t and x
// (with below_t and below_x strictly below them) exchanged, and the one
// element a below t alone with the one b below x alone. That is the usual
// way in which two maximal elements that the invariants leave tied lie in
// one orbit.
bool exchanged(const Order& o, int t, std::uint32_t below_t, int x, std::uint32_t below_x) {
    const std::uint32_t only_t = below_t & ~below_x, only_x = below_x & ~below_t;
    if (count_bits(only_t) != 1 || count_bits(only_x) != 1) return false;
    const int a = __builtin_ctz(only_t), b = __builtin_ctz(only_x);
    auto image = [&](std::uint32_t set) {
        auto swap = [&](std::uint32_t v, int i, int j) {
            const std::uint32_t differ = ((v >> i) ^ (v >> j)) & 1u;
            return v ^ (differ << i | differ << j);
        };
        return swap(swap(set, t, x), a, b);
    };
    std::uint8_t to[MAXEL];
    for (int y = 0; y < o.n; ++y) to[y] = static_cast<std::uint8_t>(y);
    std::swap(to[t], to[x]);
    std::swap(to[a], to[b]);
    for (int y = 0; y < o.n; ++y)
        if (image(o.above[y]) != o.above[to[y]]) return false;
    return true;
}

// The rest of the test, on the child itself (p with a new element above
// d), for the elements still tied.
bool canonical_child(const Parent& p, std::uint32_t d, std::uint32_t tied, Scratch& s) {
    const Order child = with_maximal(*p.o, d);
    const int t = child.n - 1;
    for (std::uint32_t m = tied; m != 0; m &= m - 1) {
        const int x = __builtin_ctz(m);
        if (exchanged(child, t, d, x, p.down[x] & ~bit(x))) tied &= ~bit(x);
    }
    if (tied == 0) return true;
    const Rivals rivals = rivals_of(child, t, tied);
    if (rivals.behind) return false;
    tied = rivals.left;
    if (tied == 0) return true;
    marked_key(child, t, s.mine);
    for (std::uint32_t m = tied; m != 0; m &= m - 1) {
        marked_key(child, __builtin_ctz(m), s.other);
        if (s.other < s.mine) return false;
    }
    return true;
}

std::uint32_t find_root(std::vector<std::uint32_t>& root, std::uint32_t x) {
    while (root[x] != x) x = root[x] = root[root[x]];
    return x;
}

// Whether d is the first of its orbit under exchanges of twins: it holds,
// of each class of twins, the ones numbered last (each_candidate gives the
// sets so).
bool first_of_twins(const Parent& p, std::uint32_t d) {
    for (std::uint32_t m = d; m != 0; m &= m - 1)
        if ((p.later[__builtin_ctz(m)] & ~d) != 0) return false;
    return true;
}

// Keeps one down-set of each orbit under the parent's automorphisms, the
// first: two children of one parent are isomorphic, with the new elements in
// their canonical orbits, exactly when an automorphism of the parent carries
// one down-set onto the other. An automorphism carries the sets kept so far
// onto sets kept, as every test before this one reads only what an
// automorphism keeps.
void one_of_each_orbit(const Parent& p, const std::vector<Perm>& generators, Scratch& s) {
    if (s.sets.size() < 2) return;
    const Order& o = *p.o;
    if (generators.empty()) return;
    const std::size_t count = s.sets.size();
    if (s.index.size() < (std::size_t{1} << o.n)) s.index.resize(std::size_t{1} << o.n);
    s.root.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        s.index[s.sets[k]] = static_cast<std::uint32_t>(k);
        s.root[k] = static_cast<std::uint32_t>(k);
    }
    for (const Perm& g : generators)
        for (std::size_t k = 0; k < count; ++k) {
            std::uint32_t image = 0;
            for (std::uint32_t m = s.sets[k]; m != 0; m &= m - 1) image |= bit(g[__builtin_ctz(m)]);
            const std::uint32_t a = find_root(s.root, static_cast<std::uint32_t>(k));
            const std::uint32_t b = find_root(s.root, s.index[image]);
            if (a != b) s.root[std::max(a, b)] = std::min(a, b);
        }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (find_root(s.root, static_cast<std::uint32_t>(k)) == k) {
            s.sets[kept] = s.sets[k];
            s.tied[kept++] = s.tied[k];
        }
    s.sets.resize(kept);
    s.tied.resize(kept);
}

// Calls visit(D) for the children of o whose canonical parent o is, one of
// each isomorphism class. (A child is o with a new element above D.) This is
// canonical augmentation:
// - A child is kept only when its new element lies in the orbit the child
//   marks out (tied_with_new, canonical_child). So every class comes from
//   the class of the child without that orbit's element, which is grown
//   once.
// - Of the down-sets of one parent that give isomorphic children, only the
//   first is kept (one_of_each_orbit).
// The visit is told whether the child is known to have no automorphisms but
// exchanges of twins. Suppose the child marks out its new element t alone,
// but for twins of t (no tie). Then an automorphism fixing t is one of the
// parent's that keeps D. If the parent's are exchanges of twins, those that
// keep D exchange twins of the child. With the exchanges of t's twins they
// are the child's group. So most orders are known without a search of their
// group.
// A child that `keeps` (where not empty) refuses is not visited, nor with
// `self_dual` one that cannot grow into a self-dual lattice of `limit`
// elements.
template <typename Visit>
void children_of(OrderKind kind, Parent p, bool twins_alone, bool last, int limit, bool self_dual,
                 const OrderTest& keeps, Scratch& s, Visit&& visit) {
    const Order& o = *p.o;
    auto twins = [&](int x, int y) {
        return (p.down[y] & ~bit(y)) == (p.down[x] & ~bit(x)) &&
               (o.above[y] & ~bit(y)) == (o.above[x] & ~bit(x));
    };
    auto note_twins = [&] {
        for (int x = 0; x < o.n; ++x) {
            p.later[x] = 0;
            for (int y = x + 1; y < o.n; ++y)
                if (twins(x, y)) p.later[x] |= bit(y);
        }
    };
    const Counts counts = self_dual ? counts_of(p) : Counts{};
    auto child = [&](std::uint32_t d, std::uint32_t tied) {
        tied &= ~TWIN;
        if ((tied == 0 || canonical_child(p, d, tied, s)) && (!keeps || keeps(with_maximal(o, d))))
            visit(d, twins_alone && tied == 0);
    };
    // The self-duality test is cheap and reads only what an automorphism
    // keeps, so it comes first: it takes out whole orbits, and the sets
    // left (and the first of each orbit) are those the other tests see.
    if (twins_alone) {
        // The sets are the first of their orbits as they come.
        note_twins();
        each_candidate(p, true, [&](std::uint32_t d, int size) {
            if (!may_grow(kind, p, d, limit)) return;
            if (self_dual && !grows_self_dual(p, counts, d, limit)) return;
            const std::uint32_t tied = tied_with_new(p, d, size);
            if (tied != REJECTED) child(d, tied);
        });
        return;
    }
    s.sets.clear();
    s.tied.clear();
    each_candidate(p, false, [&](std::uint32_t d, int size) {
        if (!may_grow(kind, p, d, limit)) return;
        if (self_dual && !grows_self_dual(p, counts, d, limit)) return;
        const std::uint32_t tied = tied_with_new(p, d, size);
        if (tied == REJECTED) return;
        s.sets.push_back(d);
        s.tied.push_back(tied);
    });
    // Where it is not known, the group is found, when two sets may lie in
    // one orbit or the children are to be told (not when they are the last
    // level); it may turn out to be exchanges of twins all the same.
    if (s.sets.size() >= 2 || !last) {
        std::vector<Perm> generators = automorphism_generators(o);
        twins_alone = true;
        for (const Perm& g : generators) {
            int moved[3], count = 0;
            for (int x = 0; x < o.n && count < 3; ++x)
                if (g[static_cast<std::size_t>(x)] != x) moved[count++] = x;
            twins_alone = twins_alone && count == 2 && twins(moved[0], moved[1]);
        }
        if (twins_alone) {
            note_twins();
            std::size_t kept = 0;
            for (std::size_t k = 0; k < s.sets.size(); ++k)
                if (first_of_twins(p, s.sets[k])) {
                    s.sets[kept] = s.sets[k];
                    s.tied[kept++] = s.tied[k];
                }
            s.sets.resize(kept);
            s.tied.resize(kept);
        } else {
            one_of_each_orbit(p, generators, s);
        }
    }
    for (std::size_t k = 0; k < s.sets.size(); ++k) child(s.sets[k], s.tied[k]);
}

Order one_element() {
    Order o;
    o.n = 1;
    o.above[0] = 1;
    return o;
}

// The children of every order of a level, in order.
std::vector<Order> next_level(OrderKind kind, const std::vector<Order>& level, int limit) {
    std::vector<Order> next;
    Scratch s;
    for (const Order& o : level)
        children_of(kind, parent_of(o), false, false, limit, false, {}, s,
                    [&](std::uint32_t d, bool) { next.push_back(with_maximal(o, d)); });
    return next;
}

// The growth of partial orders or lattices (meet-semilattices to n - 1
// elements, each then topped): the leaves of the tree and what is made of
// them.
struct Tree {
    OrderKind kind = OrderKind::poset;
    int leaves = 1; // the size of the orders at the leaves
    int n = 1;      // the size of the orders given
    bool numbered = true;
    bool self_dual = false; // the walk's
    OrderTest keeps;        // the walk's

    // Whether the children of o are counted as they are listed, not made:
    // they are the leaves, and no test reads them.
    bool counted_as_listed(const Order& o) const {
        return o.n + 1 == leaves && !keeps && !self_dual;
    }

    // What is made of a leaf (a lattice is topped), if the test keeps it;
    // in its canonical numbering where that is `wanted`.
    bool finish(const Order& leaf, bool wanted, Order& made) const {
        made = leaf.n < n ? with_maximal(leaf, (1u << leaf.n) - 1) : leaf;
        if (leaf.n < n && self_dual && !may_be_self_dual(made)) return false;
        if (leaf.n < n && keeps && !keeps(made)) return false;
        if (wanted && numbered) made = canonical(made);
        return true;
    }

    // Counts the leaves below o, depth first, and with `wanted` calls visit
    // with what is made of each.
    template <typename Visit>
    void descend(const Parent& p, bool twins_alone, Scratch* scratch, bool wanted, Visit& visit,
                 long long& count) const {
        const Order& o = *p.o;
        if (o.n == leaves) {
            Order made;
            if (!finish(o, wanted, made)) return;
            ++count;
            if (wanted) visit(made);
        } else if (!wanted && counted_as_listed(o)) {
            children_of(kind, p, twins_alone, true, n, false, keeps, *scratch,
                        [&](std::uint32_t, bool) { ++count; });
        } else {
            children_of(kind, p, twins_alone, o.n + 1 == leaves, n, self_dual, keeps, *scratch,
                        [&](std::uint32_t d, bool known) {
                            const Order child = with_maximal(o, d);
                            descend(grown(p, child, d), known, scratch + 1, wanted, visit, count);
                        });
        }
    }
};

// The nodes below which the tree is walked depth first: the first level
// with `split` nodes or more, or the leaves. It depends on the kind, the size
// and the test alone, so the parts of -r are the same on every machine.
// Each node is told whether its automorphisms are known to be exchanges of
// twins (see children_of).
struct Node {
    Order o;
    bool twins_alone = false;
};
std::vector<Node> split_level(const Tree& tree, std::size_t split) {
    std::vector<Node> level{{one_element(), true}};
    Scratch s;
    while (!level.empty() && level.size() < split && level[0].o.n < tree.leaves) {
        std::vector<Node> next;
        for (const Node& node : level)
            children_of(tree.kind, parent_of(node.o), node.twins_alone, node.o.n + 1 == tree.leaves,
                        tree.n, tree.self_dual, tree.keeps, s, [&](std::uint32_t d, bool known) {
                            next.push_back({with_maximal(node.o, d), known});
                        });
        level.swap(next);
    }
    return level;
}

// Nodes of the tree as a task of the task tree: each its order and whether
// its automorphisms are known to be exchanges of twins, appended to `task`.
void add_node(std::vector<std::uint8_t>& task, const Order& o, bool twins_alone) {
    task.push_back(static_cast<std::uint8_t>(o.n));
    task.push_back(twins_alone ? 1 : 0);
    for (int x = 0; x < o.n; ++x) {
        task.push_back(static_cast<std::uint8_t>(o.above[x]));
        task.push_back(static_cast<std::uint8_t>(o.above[x] >> 8));
    }
}

// The node that begins at `at` of a task; `at` moves past it.
Node task_node(const std::vector<std::uint8_t>& task, std::size_t& at) {
    Node node;
    node.o.n = task[at];
    node.twins_alone = task[at + 1] != 0;
    for (int x = 0; x < node.o.n; ++x)
        node.o.above[x] = task[at + 2 + 2 * static_cast<std::size_t>(x)] |
                          static_cast<std::uint32_t>(task[at + 3 + 2 * static_cast<std::size_t>(x)])
                              << 8;
    at += 2 + 2 * static_cast<std::size_t>(node.o.n);
    return node;
}

// A task that prepares its orders holds twice the bytes of `held` orders
// alone before it is cut: the prepared bytes are the larger. The finished
// tasks hold HELD_TASKS budgets a thread of orders alone, and as many bytes
// with prepared ones. ONE_PREPARED_ORDER is room for one order of 16
// elements with its stream bytes.
constexpr std::size_t PREPARED_BUDGET = 2;
constexpr std::size_t HELD_TASKS = 4;
constexpr std::size_t ONE_PREPARED_ORDER = 1 << 14;

// What a task holds with `prepare`: the head, then the bytes of the orders
// kept, in turn.
struct RunHead {
    Order first;
    std::uint64_t first_length = 0;
    std::uint64_t orders = 0;
};

// Holds an order for its turn: the order alone, or with `prepare` its bytes,
// made in place after those of the orders before it. False, with nothing
// held, where prepare drops the order.
bool hold(std::vector<std::uint8_t>& held, const Order& o, const OrderPrepare* prepare,
          int thread) {
    if (prepare == nullptr) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&o);
        held.insert(held.end(), raw, raw + sizeof(Order));
        return true;
    }
    const bool first = held.empty();
    if (first) held.resize(sizeof(RunHead));
    const std::size_t at = held.size();
    if (!(*prepare)(thread, o, held)) {
        held.resize(first ? 0 : at);
        return false;
    }
    RunHead head;
    if (first) {
        head.first = o;
        head.first_length = held.size() - at;
    } else {
        std::memcpy(&head, held.data(), sizeof head);
    }
    ++head.orders;
    std::memcpy(held.data(), &head, sizeof head);
    return true;
}

// Gives what a task held: each order in turn, or with prepared bytes the run.
void give_held(const std::vector<std::uint8_t>& held,
               const std::function<void(const Order&)>& visit, const PreparedVisit* prepared) {
    if (prepared != nullptr) {
        if (held.size() < sizeof(RunHead)) return;
        RunHead head;
        std::memcpy(&head, held.data(), sizeof head);
        (*prepared)({head.first, head.first_length, held.data() + sizeof head,
                     held.size() - sizeof head, static_cast<long long>(head.orders)});
        return;
    }
    for (std::size_t at = 0; at + sizeof(Order) <= held.size(); at += sizeof(Order)) {
        Order o;
        std::memcpy(&o, held.data() + at, sizeof(Order));
        visit(o);
    }
}

// The buffers of held orders, kept for the tasks to come: a buffer that
// grows, or is freed and made anew, costs its pages again, and a task holds
// as many bytes as it makes. Each buffer has room for a task's budget and
// one order more, so it never grows; a task that held little waits for its
// turn with a copy of its own size and gives its buffer back at once.
class HeldBuffers {
  public:
    HeldBuffers(std::size_t kept, std::size_t room) : kept_(kept), room_(room) {}
    std::vector<std::uint8_t> take() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                std::vector<std::uint8_t> buffer = std::move(free_.back());
                free_.pop_back();
                return buffer;
            }
        }
        std::vector<std::uint8_t> buffer;
        buffer.reserve(room_);
        return buffer;
    }
    void give(std::vector<std::uint8_t>&& buffer) {
        if (buffer.capacity() < room_) return;
        buffer.clear();
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < kept_) free_.push_back(std::move(buffer));
    }
    void fit(std::vector<std::uint8_t>& held) {
        if (held.capacity() <= 2 * held.size()) return;
        std::vector<std::uint8_t> exact(held.begin(), held.end());
        give(std::move(held));
        held = std::move(exact);
    }

  private:
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> free_;
    std::size_t kept_, room_;
};

// The subtrees of a task until they have held `budget` bytes: what they
// give is held, and once the budget is spent every node not walked yet (the
// rest, in order) becomes a task of its own. A count holds nothing and has
// no budget; it counts the last level as it is listed, as descend does.
// While a thread waits with no task waiting, the walk hands it the children
// not walked yet at its shallowest level that has any: everything else left
// comes before them. So the children of each node are listed before they
// are walked.
struct BudgetWalk {
    const Tree& tree;
    std::size_t budget; // bytes held
    bool counting;
    TaskOutcome& out;
    TaskShare& share;
    const OrderPrepare* prepare; // or null
    int thread;
    std::size_t visited = 0;
    struct Kid {
        Order o;
        std::uint32_t d = 0; // below its parent's new element
        bool known = false;
    };
    // By depth: the nodes of the task, then the children of the node walked
    // at each depth, and the next of them to walk.
    struct Level {
        std::vector<Kid> kids;
        std::size_t next = 0;
    };
    std::vector<Level> levels = std::vector<Level>(MAXEL + 2);

    void task(const std::vector<std::uint8_t>& nodes, Scratch* scratch) {
        Level& top = levels[0];
        top.kids.clear();
        top.next = 0;
        for (std::size_t at = 0; at < nodes.size();) {
            const Node node = task_node(nodes, at);
            top.kids.push_back({node.o, 0, node.twins_alone});
        }
        walk_level(nullptr, 0, scratch);
    }

    // The nodes of one level, in turn.
    void walk_level(const Parent* p, int depth, Scratch* scratch) {
        Level& level = levels[static_cast<std::size_t>(depth)];
        while (level.next < level.kids.size()) {
            const Kid kid = level.kids[level.next++];
            if (out.cut) {
                out.parts.emplace_back();
                add_node(out.parts.back(), kid.o, kid.known);
            } else if (p == nullptr) {
                walk(parent_of(kid.o), kid.known, depth + 1, scratch);
            } else {
                walk(grown(*p, kid.o, kid.d), kid.known, depth + 1, scratch + 1);
            }
        }
    }

    void walk(const Parent& p, bool twins_alone, int depth, Scratch* scratch) {
        const Order& o = *p.o;
        if (o.n == tree.leaves) {
            Order made;
            if (!tree.finish(o, !counting, made)) return;
            ++out.count;
            if (counting) return;
            if (!hold(out.held, made, prepare, thread)) return;
            out.cut = out.held.size() >= budget;
            return;
        }
        if (++visited % SHARE_NODES == 0 && share.wanted()) hand_on(depth);
        if (counting && tree.counted_as_listed(o)) {
            children_of(tree.kind, p, twins_alone, true, tree.n, false, tree.keeps, *scratch,
                        [&](std::uint32_t, bool) { ++out.count; });
            return;
        }
        Level& level = levels[static_cast<std::size_t>(depth)];
        level.kids.clear();
        level.next = 0;
        children_of(tree.kind, p, twins_alone, o.n + 1 == tree.leaves, tree.n, tree.self_dual,
                    tree.keeps, *scratch, [&](std::uint32_t d, bool known) {
                        level.kids.push_back({with_maximal(o, d), d, known});
                    });
        walk_level(&p, depth, scratch);
    }

    // Hands on the nodes not walked yet at the shallowest level above
    // `depth` that has any.
    void hand_on(int depth) {
        for (int l = 0; l < depth; ++l) {
            Level& level = levels[static_cast<std::size_t>(l)];
            if (level.next >= level.kids.size()) continue;
            std::vector<std::vector<std::uint8_t>> parts;
            for (std::size_t k = level.next; k < level.kids.size(); ++k) {
                parts.emplace_back();
                add_node(parts.back(), level.kids[k].o, level.kids[k].known);
            }
            level.kids.resize(level.next);
            share.hand_on(std::move(parts));
            return;
        }
    }
};

// The walk of a tree's subtrees: in turn on one thread; on several, runs of
// them are tasks of a task tree, and what they find is given in order. With
// `prepare`, each order is prepared on the thread that finds it and given
// in a run to `prepared`; else it is given to `visit`, and with
// neither it is only counted.
WalkCount walk_tree(const Tree& tree, const OrderWalk& walk,
                    const std::function<void(const Order&)>& visit, const OrderPrepare* prepare,
                    const PreparedVisit* prepared) {
    const std::vector<Node> roots = split_level(tree, walk.split);
    std::vector<std::size_t> taken;
    for (std::size_t k = 0; k < roots.size(); ++k)
        if ((walk.parts_before + static_cast<long long>(k) + 1) % walk.modulus == walk.residue)
            taken.push_back(k);
    WalkCount result;
    result.parts = static_cast<long long>(roots.size());
    const std::size_t threads = static_cast<std::size_t>(std::max(walk.threads, 1));
    // A short walk keeps to the calling thread: its subtrees are walked in
    // turn until `serial` has passed, and only the rest goes to the threads.
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        std::vector<Scratch> scratch(MAXEL + 1);
        std::vector<std::uint8_t> bytes;
        const std::function<void(const Order&)> here = [&](const Order& o) {
            if (prepare == nullptr) return visit(o);
            bytes.clear();
            if ((*prepare)(0, o, bytes))
                (*prepared)({o, bytes.size(), bytes.data(), bytes.size(), 1});
        };
        const bool wanted = prepare != nullptr || static_cast<bool>(visit);
        std::size_t first = 0;
        while (first < taken.size() && (walk.threads <= 1 || taken.size() - first < 2 ||
                                        Clock::now() - start < walk.serial)) {
            const std::size_t k = taken[first++];
            tree.descend(parent_of(roots[k].o), roots[k].twins_alone, scratch.data(), wanted, here,
                         result.orders);
        }
        taken.erase(taken.begin(), taken.begin() + static_cast<long>(first));
        if (taken.empty()) return result;
    }
    // Runs of subtrees are tasks of a task tree, 64 runs a thread. A walk
    // that gives its orders holds them until their turn: each task is walked
    // until it holds the bytes of `held` orders (twice that with prepared
    // bytes, which are the larger, so that a task is not cut after a few
    // orders), and the rest is cut into tasks. What the finished tasks hold
    // is bounded by the same bytes either way: four budgets a thread, or two
    // with prepared bytes. A count holds nothing and is never cut. Either
    // way a running task hands its untried children to a waiting thread, so
    // the threads share a large subtree.
    const bool counting = prepare == nullptr && !visit;
    const std::size_t run = std::max<std::size_t>(1, taken.size() / (64 * threads));
    TaskTree tasks;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        if (k % run == 0) tasks.roots.emplace_back();
        add_node(tasks.roots.back(), roots[taken[k]].o, roots[taken[k]].twins_alone);
    }
    std::vector<std::vector<Scratch>> scratch(threads, std::vector<Scratch>(MAXEL + 1));
    const std::size_t budget = counting ? SIZE_MAX
                                        : std::max<std::size_t>(walk.held, 1) * sizeof(Order) *
                                              (prepare != nullptr ? PREPARED_BUDGET : 1);
    // Buffers with room for a task's budget and one order more; as many as
    // the tasks that may hold at once.
    HeldBuffers buffers(HELD_TASKS * threads, budget + (counting ? 0 : ONE_PREPARED_ORDER));
    tasks.perform = [&](int worker, const std::vector<std::uint8_t>& task, TaskOutcome& out,
                        TaskShare& share) {
        const auto w = static_cast<std::size_t>(worker);
        if (!counting) out.held = buffers.take();
        BudgetWalk b{tree, budget, counting, out, share, prepare, worker};
        b.task(task, scratch[w].data());
        if (!counting) buffers.fit(out.held);
    };
    tasks.consume = [&](TaskOutcome& done) {
        result.orders += done.count;
        give_held(done.held, visit, prepared);
        if (!counting) buffers.give(std::move(done.held));
    };
    if (!counting)
        tasks.most_held =
            HELD_TASKS / (prepare != nullptr ? PREPARED_BUDGET : 1) * threads * budget;
    // The calling thread performs the tasks it waits for: one thread fewer.
    run_task_tree(tasks, walk.threads - 1);
    return result;
}

std::vector<Order> distributive_lattices(int n) {
    // The orders (of their join-irreducibles) with exactly n down-sets, the
    // empty order among them for n = 1, level by level.
    std::vector<Order> found;
    Order empty;
    empty.n = 0;
    if (n == 1) found.push_back(empty);
    std::vector<Order> level{empty};
    while (!level.empty()) {
        std::vector<Order> next;
        if (level[0].n == 0)
            next.push_back(one_element());
        else
            next = next_level(OrderKind::distributive, level, n);
        for (const Order& o : next)
            if (count_down_sets(o, n) == n) found.push_back(o);
        level.swap(next);
        if (!level.empty() && level[0].n >= n - 1) break;
    }
    std::vector<Order> out;
    for (const Order& o : found) {
        std::vector<std::uint32_t> sets;
        each_down_set(parent_of(o), [&](std::uint32_t d) { sets.push_back(d); });
        // Numbered by size, a linear extension of inclusion.
        std::stable_sort(sets.begin(), sets.end(), [](std::uint32_t a, std::uint32_t b) {
            return count_bits(a) < count_bits(b);
        });
        Order l;
        l.n = static_cast<int>(sets.size());
        for (int x = 0; x < l.n; ++x) {
            l.above[x] = 0;
            for (int y = 0; y < l.n; ++y)
                if ((sets[static_cast<std::size_t>(x)] & ~sets[static_cast<std::size_t>(y)]) == 0)
                    l.above[x] |= bit(y);
        }
        out.push_back(canonical(l));
    }
    return out;
}

Order chain(int n) {
    Order c;
    c.n = n;
    for (int x = 0; x < n; ++x) c.above[x] = ~((1u << x) - 1) & ((1u << n) - 1);
    return c;
}

WalkCount walk_any(const OrderWalk& walk, const std::function<void(const Order&)>& visit,
                   const OrderPrepare* prepare, const PreparedVisit* prepared) {
    if (walk.kind == OrderKind::poset || (walk.kind == OrderKind::lattice && walk.n > 1)) {
        Tree tree;
        tree.kind = walk.kind;
        tree.n = walk.n;
        tree.leaves = walk.kind == OrderKind::poset ? walk.n : walk.n - 1;
        tree.numbered = walk.numbered;
        if (walk.kind == OrderKind::lattice) {
            tree.self_dual = walk.self_dual;
            tree.keeps = walk.keeps;
        }
        return walk_tree(tree, walk, visit, prepare, prepared);
    }
    // A few orders: each its own part.
    const std::vector<Order> all =
        walk.kind == OrderKind::distributive
            ? distributive_lattices(walk.n)
            : std::vector<Order>{walk.kind == OrderKind::chain ? chain(walk.n) : one_element()};
    WalkCount result;
    result.parts = static_cast<long long>(all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        if ((walk.parts_before + static_cast<long long>(k) + 1) % walk.modulus != walk.residue)
            continue;
        ++result.orders;
        if (prepare != nullptr) {
            std::vector<std::uint8_t> bytes;
            if ((*prepare)(0, all[k], bytes))
                (*prepared)({all[k], bytes.size(), bytes.data(), bytes.size(), 1});
        } else if (visit) {
            visit(all[k]);
        }
    }
    return result;
}

} // namespace

WalkCount walk_orders(const OrderWalk& walk, const std::function<void(const Order&)>& visit) {
    return walk_any(walk, visit, nullptr, nullptr);
}

WalkCount walk_prepared_orders(const OrderWalk& walk, const OrderPrepare& prepare,
                               const PreparedVisit& visit) {
    return walk_any(walk, {}, &prepare, &visit);
}

std::vector<Order> orders_up_to_isomorphism(OrderKind kind, int n, int threads) {
    OrderWalk walk;
    walk.kind = kind;
    walk.n = n;
    walk.threads = threads;
    std::vector<Order> orders;
    walk_orders(walk, [&](const Order& o) { orders.push_back(o); });
    return orders;
}

bool may_be_self_dual(const Order& o) {
    // A map sending x to y reverses the order only if y has as many elements
    // below as x above, and as many above as x below. The two collections of
    // counts are compared by a sum of a mix of each, which equal collections
    // make equal (a sum that differs proves them different).
    int below[MAXEL] = {};
    for (int y = 0; y < o.n; ++y)
        for (std::uint32_t s = o.above[y]; s != 0; s &= s - 1) ++below[__builtin_ctz(s)];
    std::uint64_t counts = 0, swapped = 0;
    for (int x = 0; x < o.n; ++x) {
        const auto b = static_cast<std::uint64_t>(below[x]);
        const auto a = static_cast<std::uint64_t>(count_bits(o.above[x]));
        counts += mix(b, a);
        swapped += mix(a, b);
    }
    return counts == swapped;
}

bool may_grow_self_dual(const Order& node, int n) {
    // An order-reversing bijection of the lattice sends each element x of
    // the node (m elements, n - m to come with the top) to one with as many
    // elements above as x has below. What the node says of those counts:
    // - the top has 1 element above;
    // - an element to come has 2 to n - m above: itself, the top, and at most
    //   the others to come;
    // - an element y of the node has those above it in the node, the top, and
    //   at most the others to come: above(y) + 1 to above(y) + n - m.
    // The elements below an element of the node are those of the lattice. So
    // the node's elements must go one to one into those ranges.
    const int m = node.n, room = n - m;
    int below[MAXEL] = {};
    for (int y = 0; y < m; ++y)
        for (std::uint32_t s = node.above[y]; s != 0; s &= s - 1) ++below[__builtin_ctz(s)];
    int with_below[MAXEL + 1] = {}, with_above[MAXEL + 1] = {};
    for (int x = 0; x < m; ++x) {
        ++with_below[below[x]];
        ++with_above[count_bits(node.above[x])];
    }
    return matched(with_below, with_above, m, room);
}
