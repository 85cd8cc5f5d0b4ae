// Two principal congruences meet in the identity for some choice of pairs
// exactly when no pair of distinct elements lies in every principal
// congruence: the atoms of the congruence lattice are principal, and two
// distinct atoms meet in the identity. So each principal congruence is
// computed once and their intersection is kept, as a set of pairs.
//
// With total operations a pair lies in Cg(a, b) exactly when it is in the
// transitive closure of the pairs that translations (one operation, all
// arguments but one fixed) reach from {a, b}. The reachability in the graph of
// the unordered pairs is found for all pairs at once with bit sets. When a
// table has entries that are not elements (a missing bound imposes nothing) a
// translation may be undefined between the two ends of a chain, and the pairs
// that come into one class are followed again until nothing new is reached.
#include "congruence.h"

#include <cstdint>

namespace {

constexpr int MAXPAIRS = MAXEL * (MAXEL - 1) / 2;

struct PairSet {
    std::uint64_t w[2];
    void set(int p) { w[p >> 6] |= 1ULL << (p & 63); }
    bool has(int p) const { return (w[p >> 6] >> (p & 63)) & 1; }
    void add(const PairSet& o) {
        w[0] |= o.w[0];
        w[1] |= o.w[1];
    }
    void keep(const PairSet& o) {
        w[0] &= o.w[0];
        w[1] &= o.w[1];
    }
    bool empty() const { return (w[0] | w[1]) == 0; }
};

struct Pairs {
    int n = 0; // number of pairs
    int id[MAXEL][MAXEL];
    int x[MAXPAIRS], y[MAXPAIRS];

    explicit Pairs(int elements) {
        for (int a = 0; a < elements; ++a) {
            id[a][a] = -1;
            for (int b = a + 1; b < elements; ++b) {
                id[a][b] = id[b][a] = n;
                x[n] = a;
                y[n] = b;
                ++n;
            }
        }
    }

    // The pairs that lie in one class of the partition.
    PairSet within(int elements, const std::uint16_t class_of[MAXEL]) const {
        PairSet s{};
        for (int a = 0; a < elements; ++a)
            for (std::uint16_t u = static_cast<std::uint16_t>(class_of[a] >> (a + 1)) << (a + 1);
                 u != 0; u &= u - 1)
                s.set(id[a][__builtin_ctz(u)]);
        return s;
    }
};

// The classes of the equivalence that a set of pairs generates.
void equivalence_classes(int elements, const Pairs& pairs, const PairSet& set,
                         std::uint16_t class_of[MAXEL]) {
    int root[MAXEL];
    for (int e = 0; e < elements; ++e) {
        root[e] = e;
        class_of[e] = static_cast<std::uint16_t>(1u << e);
    }
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t bits = set.w[w]; bits != 0; bits &= bits - 1) {
            int q = w * 64 + __builtin_ctzll(bits);
            int a = pairs.x[q], b = pairs.y[q];
            while (root[a] != a) a = root[a];
            while (root[b] != b) b = root[b];
            if (a == b) continue;
            if (a > b) {
                int t = a;
                a = b;
                b = t;
            }
            root[b] = a;
            class_of[a] = static_cast<std::uint16_t>(class_of[a] | class_of[b]);
        }
    for (int e = 0; e < elements; ++e) {
        int r = e;
        while (root[r] != r) r = root[r];
        class_of[e] = class_of[r];
    }
}

} // namespace

namespace {

// The translations of the pairs, and what each pair reaches through them.
struct Reach {
    const OpView& v;
    Pairs pairs;
    // reach[p]: the pairs that translations lead to from p, p included; only
    // the first pairs.n are set.
    PairSet reach[MAXPAIRS];

    explicit Reach(const OpView& view) : v(view), pairs(view.n) {
        for (int p = 0; p < pairs.n; ++p) {
            int x = pairs.x[p], y = pairs.y[p];
            PairSet& r = reach[p];
            r.w[0] = r.w[1] = 0;
            r.set(p);
            auto image = [&](std::uint8_t u, std::uint8_t w) {
                if (u != w && u != NONE && w != NONE) r.set(pairs.id[u][w]);
            };
            for (int t = 0; t < v.nun; ++t) image(v.U(t, x), v.U(t, y));
            for (int t = 0; t < v.nbin; ++t)
                for (int k = 0; k < v.n; ++k) {
                    image(v.B(t, k, x), v.B(t, k, y));
                    image(v.B(t, x, k), v.B(t, y, k));
                }
        }
        for (int k = 0; k < pairs.n; ++k)
            for (int i = 0; i < pairs.n; ++i)
                if (reach[i].has(k)) reach[i].add(reach[k]);
    }

    // The pairs of Cg(p), and its classes.
    PairSet principal(int p, std::uint16_t class_of[MAXEL]) const {
        PairSet generators = reach[p];
        PairSet cg{};
        for (;;) {
            equivalence_classes(v.n, pairs, generators, class_of);
            cg = pairs.within(v.n, class_of);
            if (!v.partial) break;
            // With missing entries the new pairs of a class may reach further.
            PairSet further = cg;
            for (int w = 0; w < 2; ++w)
                for (std::uint64_t bits = cg.w[w]; bits != 0; bits &= bits - 1)
                    further.add(reach[w * 64 + __builtin_ctzll(bits)]);
            if (further.w[0] == cg.w[0] && further.w[1] == cg.w[1]) break;
            generators = further;
        }
        return cg;
    }
};

// Calls visit with the set of pairs of every principal congruence Cg(p), pair
// by pair, until visit returns false.
// `skip(reach)` may answer that a congruence need not be computed; it is then
// not visited.
template <typename Visit, typename Skip>
void for_each_principal(const OpView& v, Visit&& visit, Skip&& skip) {
    Reach r(v);
    for (int p = 0; p < r.pairs.n; ++p) {
        if (skip(r.reach[p])) continue;
        std::uint16_t class_of[MAXEL];
        if (!visit(p, r.principal(p, class_of))) return;
    }
}

} // namespace

int non_degenerate(const Matrix& m, int a, int b, int labels[MAXEL]) {
    OwnView own(m);
    std::uint16_t class_of[MAXEL];
    for (int e = 0; e <= m.siz; ++e) class_of[e] = static_cast<std::uint16_t>(1u << e);
    if (a != b) {
        Reach r(own.view);
        r.principal(r.pairs.id[a][b], class_of);
    }
    for (int e = 0; e < MAXEL; ++e) labels[e] = -1;
    int next = 0;
    for (int e = 0; e <= m.siz; ++e) {
        if (labels[e] >= 0) continue;
        for (std::uint16_t u = class_of[e]; u != 0; u &= u - 1) labels[__builtin_ctz(u)] = next;
        ++next;
    }
    return 1;
}

int si(Matrix& m) {
    // Two elements have no congruence between the identity and the total one.
    if (m.siz == 1) return 1;
    OwnView own(m);
    PairSet meet{};
    meet.w[0] = meet.w[1] = ~0ULL;
    for_each_principal(
        own.view,
        [&](int, const PairSet& cg) {
            meet.keep(cg);
            return !meet.empty();
        },
        [](const PairSet&) { return false; });
    return meet.empty() ? 0 : 1;
}

// Cg(p) contains Cg(q) for every pair q that translations reach from p, so a
// pair that reaches a pair already known to collapse everything collapses
// everything too, and its congruence is not computed.
bool simple(const OpView& v) {
    int n = v.n;
    int npairs = n * (n - 1) / 2;
    PairSet all{};
    for (int p = 0; p < npairs; ++p) all.set(p);
    PairSet total{};
    bool every = true;
    for_each_principal(
        v,
        [&](int p, const PairSet& cg) {
            every = cg.w[0] == all.w[0] && cg.w[1] == all.w[1];
            if (every) total.set(p);
            return every;
        },
        [&](const PairSet& reach) {
            return ((reach.w[0] & total.w[0]) | (reach.w[1] & total.w[1])) != 0;
        });
    return every;
}
