#include "producer/matgen_lattice_laws.h"

#include <algorithm>
#include <cstdint>

namespace {

bool is_lattice_law(const Formula& f) {
    if (!f.premises.empty() || f.claim == Claim::designated) return false;
    for (const Node& n : f.nodes)
        if (n.op != NodeOp::var && n.op != NodeOp::meet && n.op != NodeOp::join) return false;
    return true;
}

// The down-set of the last element, renumbered from 0 in the order's
// numbering (so its top is the last), with its meets, joins and order.
struct DownSet {
    int k = 0;
    std::uint8_t meet[MAXEL][MAXEL], join[MAXEL][MAXEL];
    std::uint32_t above[MAXEL]; // bit y: x <= y, in the down-set's numbering
};

DownSet last_down_set(const Order& o) {
    const int t = o.n - 1;
    int global[MAXEL];
    DownSet s;
    for (int x = 0; x <= t; ++x)
        if ((o.above[x] >> t & 1u) != 0) global[s.k++] = x;
    for (int a = 0; a < s.k; ++a) {
        s.above[a] = 0;
        for (int b = 0; b < s.k; ++b)
            if ((o.above[global[a]] >> global[b] & 1u) != 0) s.above[a] |= 1u << b;
    }
    std::uint32_t below[MAXEL];
    for (int b = 0; b < s.k; ++b) below[b] = 0;
    for (int a = 0; a < s.k; ++a)
        for (std::uint32_t m = s.above[a]; m != 0; m &= m - 1) below[__builtin_ctz(m)] |= 1u << a;
    // The meet is the greatest common lower bound, the join the least common
    // upper bound: the one whose down-set (up-set) is all of them.
    for (int a = 0; a < s.k; ++a)
        for (int b = a; b < s.k; ++b) {
            const std::uint32_t lower = below[a] & below[b], upper = s.above[a] & s.above[b];
            int meet = 0, join = s.k - 1;
            for (std::uint32_t m = lower; m != 0; m &= m - 1)
                if (below[__builtin_ctz(m)] == lower) meet = __builtin_ctz(m);
            for (std::uint32_t m = upper; m != 0; m &= m - 1)
                if (s.above[__builtin_ctz(m)] == upper) join = __builtin_ctz(m);
            s.meet[a][b] = s.meet[b][a] = static_cast<std::uint8_t>(meet);
            s.join[a][b] = s.join[b][a] = static_cast<std::uint8_t>(join);
        }
    return s;
}

// Whether the law holds for every assignment (with `to_top`, every one whose
// values join to the top). The nodes are sorted by the highest variable they
// depend on: after variable i is set, the nodes of level i are evaluated.
bool holds(const Formula& f, const DownSet& s, bool to_top) {
    constexpr int MAXNODES = 512;
    const int nodes = static_cast<int>(f.nodes.size());
    const int vars = f.nvars;
    if (nodes > MAXNODES || vars == 0 || vars > MAXNODES) return true; // not cut: tested whole
    std::uint8_t value[MAXNODES];
    int assignment[MAXNODES], joined[MAXNODES + 1];
    const int top = s.k - 1;
    auto evaluate = [&](int level) {
        const int from = f.level_start[static_cast<std::size_t>(level + 1)];
        const int to = f.level_start[static_cast<std::size_t>(level + 2)];
        for (int i = from; i < to; ++i) {
            const Node& n = f.nodes[static_cast<std::size_t>(i)];
            value[i] = n.op == NodeOp::var    ? static_cast<std::uint8_t>(assignment[n.var])
                       : n.op == NodeOp::meet ? s.meet[value[n.a]][value[n.b]]
                                              : s.join[value[n.a]][value[n.b]];
        }
    };
    auto claim_holds = [&] {
        const int right = value[f.conclusion], left = value[f.left];
        return f.claim == Claim::equal ? left == right : (s.above[left] >> right & 1u) != 0;
    };
    joined[0] = 0;
    int i = 0;
    assignment[0] = -1;
    while (i >= 0) {
        // The next value of variable i; the last one only where the values
        // join to the top.
        int a = assignment[i] + 1;
        if (i == vars - 1 && to_top)
            while (a < s.k && s.join[joined[i]][a] != top) ++a;
        if (a == s.k) {
            --i;
            continue;
        }
        assignment[i] = a;
        joined[i + 1] = s.join[joined[i]][a];
        evaluate(i);
        if (i == vars - 1) {
            if (!claim_holds()) return false;
        } else {
            ++i;
            assignment[i] = -1;
        }
    }
    return true;
}

// The pentagon: 0 < a < c < 1 and 0 < b < 1.
Order pentagon() {
    Order o;
    o.n = 5;
    const std::uint32_t above[5] = {0b11111, 0b10110, 0b10100, 0b11000, 0b10000};
    for (int x = 0; x < 5; ++x) o.above[x] = above[x];
    return o;
}

// Whether a node (a meet-semilattice of m elements, each down-set a modular
// lattice) may still grow into a modular lattice of n elements. Let a and b
// be maximal elements of the node, c their meet, and u their join in the
// lattice. The node is a down-set of the lattice (its numbering is a linear
// extension), so the elements above a or b are new. By modularity [b, u] is
// as long as [c, a], and [a, u] as [c, b]. The two chains up to u meet in u
// alone, which may be the top: so at least len[c, a] + len[c, b] - 2 elements
// must still come below the top, of the n - 1 - m that can.
bool modular_room(const Order& o, int n) {
    std::uint32_t down[MAXEL], maximal = 0;
    int rank[MAXEL];
    for (int x = 0; x < o.n; ++x) down[x] = 0;
    for (int y = 0; y < o.n; ++y)
        for (std::uint32_t m = o.above[y]; m != 0; m &= m - 1) down[__builtin_ctz(m)] |= 1u << y;
    // Each down-set is modular, hence graded: an element's rank is the length
    // of any maximal chain below it. The numbering is a linear extension.
    for (int x = 0; x < o.n; ++x) {
        rank[x] = 0;
        for (std::uint32_t m = down[x] & ~(1u << x); m != 0; m &= m - 1)
            rank[x] = std::max(rank[x], rank[__builtin_ctz(m)] + 1);
        if (o.above[x] == 1u << x) maximal |= 1u << x;
    }
    const int room = n - 1 - o.n;
    for (std::uint32_t ma = maximal; ma != 0; ma &= ma - 1) {
        const int a = __builtin_ctz(ma);
        for (std::uint32_t mb = ma & (ma - 1); mb != 0; mb &= mb - 1) {
            const int b = __builtin_ctz(mb);
            const std::uint32_t common = down[a] & down[b];
            int c = 0;
            for (std::uint32_t m = common; m != 0; m &= m - 1)
                if (down[__builtin_ctz(m)] == common) c = __builtin_ctz(m);
            if (rank[a] + rank[b] - 2 * rank[c] - 2 > room) return false;
        }
    }
    return true;
}

} // namespace

LatticeLaws lattice_laws(const Generation& g) {
    LatticeLaws laws;
    for (const Formula& f : g.axioms)
        if (is_lattice_law(f)) laws.laws.push_back(&f);
    for (const Formula& f : g.implied_lattice_laws) laws.laws.push_back(&f);
    const DownSet five = last_down_set(pentagon());
    for (const Formula* f : laws.laws) laws.modular = laws.modular || !holds(*f, five, false);
    return laws;
}

bool may_lead_to_laws(const LatticeLaws& laws, const Order& o, int n) {
    if (laws.laws.empty()) return true;
    if (laws.modular && o.n < n && !modular_room(o, n)) return false;
    const DownSet s = last_down_set(o);
    for (const Formula* f : laws.laws)
        if (!holds(*f, s, true)) return false;
    return true;
}
