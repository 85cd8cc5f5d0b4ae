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
#include "algebra/congruence.h"

#include <array>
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

// For each number of elements n, the number that Pairs gives the pair of u
// and w (entries 0..16 a side, 16 standing for NONE), or 255 where there is
// no pair: u = w, or either one not an element.
constexpr std::array<std::array<std::uint8_t, 17 * 17>, MAXEL + 1> pair_numbers() {
    std::array<std::array<std::uint8_t, 17 * 17>, MAXEL + 1> table{};
    for (int n = 0; n <= MAXEL; ++n)
        for (int u = 0; u < 17; ++u)
            for (int w = 0; w < 17; ++w) {
                int a = u < w ? u : w, b = u < w ? w : u;
                // Pairs numbers (a, b), a < b, row by row: a's row starts
                // after the rows of 0 .. a-1.
                table[static_cast<std::size_t>(n)][static_cast<std::size_t>(u * 17 + w)] =
                    u < n && w < n && u != w
                        ? static_cast<std::uint8_t>(a * (2 * n - a - 1) / 2 + (b - a - 1))
                        : std::uint8_t{255};
            }
    return table;
}
constexpr auto pair_positions = pair_numbers();

// The pairs one translation leads to from each pair (`direct`), and the
// pairs that lead to it in one step (`back`).
struct Translations {
    Pairs pairs;
    PairSet direct[MAXPAIRS];
    PairSet back[MAXPAIRS];

    explicit Translations(const OpView& v) : pairs(v.n) {
        // The pair of two entries as a bit position, without a branch: 17
        // values a side (NONE as 16), and position 255 (no pair: equal
        // entries or a missing one) lands in a word that is thrown away.
        const std::uint8_t* id = pair_positions[v.n].data();
        // Each binary table's rows and columns, entries capped at 16, so that
        // both translations of a pair read two rows.
        const int n = v.n;
        std::uint8_t rows[MAXBIN][MAXEL][MAXEL], columns[MAXBIN][MAXEL][MAXEL];
        for (int t = 0; t < v.nbin; ++t)
            for (int x = 0; x < n; ++x)
                for (int k = 0; k < n; ++k) {
                    std::uint8_t e = v.B(t, x, k);
                    e = e > 16 ? std::uint8_t{16} : e;
                    rows[t][x][k] = columns[t][k][x] = e;
                }
        for (int p = 0; p < pairs.n; ++p) {
            int x = pairs.x[p], y = pairs.y[p];
            std::uint64_t bits[4] = {0, 0, 0, 0};
            auto image = [&](std::uint8_t u, std::uint8_t w) {
                u = u > 16 ? std::uint8_t{16} : u;
                w = w > 16 ? std::uint8_t{16} : w;
                unsigned q = id[u * 17 + w];
                bits[q >> 6] |= 1ULL << (q & 63);
            };
            for (int t = 0; t < v.nun; ++t) image(v.U(t, x), v.U(t, y));
            for (int t = 0; t < v.nbin; ++t) {
                const std::uint8_t *rx = rows[t][x], *ry = rows[t][y];
                const std::uint8_t *cx = columns[t][x], *cy = columns[t][y];
                for (int k = 0; k < n; ++k) {
                    unsigned q = id[rx[k] * 17 + ry[k]];
                    bits[q >> 6] |= 1ULL << (q & 63);
                    q = id[cx[k] * 17 + cy[k]];
                    bits[q >> 6] |= 1ULL << (q & 63);
                }
            }
            direct[p].w[0] = bits[0];
            direct[p].w[1] = bits[1];
            back[p] = PairSet{};
        }
        for (int p = 0; p < pairs.n; ++p)
            for (int w = 0; w < 2; ++w)
                for (std::uint64_t bits = direct[p].w[w]; bits != 0; bits &= bits - 1)
                    back[w * 64 + __builtin_ctzll(bits)].set(p);
    }

    // Everything reachable from `from` along the given steps, `from` included.
    static PairSet closure(const PairSet* steps, PairSet from) {
        PairSet seen = from, frontier = from;
        while (!frontier.empty()) {
            PairSet next{};
            for (int w = 0; w < 2; ++w)
                for (std::uint64_t bits = frontier.w[w]; bits != 0; bits &= bits - 1)
                    next.add(steps[w * 64 + __builtin_ctzll(bits)]);
            frontier.w[0] = next.w[0] & ~seen.w[0];
            frontier.w[1] = next.w[1] & ~seen.w[1];
            seen.add(frontier);
        }
        return seen;
    }
    PairSet reach_of(int p) const {
        PairSet one{};
        one.set(p);
        return closure(direct, one);
    }
    // The pairs that reach p, p included.
    PairSet reaching(int p) const {
        PairSet one{};
        one.set(p);
        return closure(back, one);
    }
};

// The pairs of the congruence that a set of pairs generates with total
// operations, and its classes.
PairSet total_congruence(int elements, const Pairs& pairs, const PairSet& generators,
                         std::uint16_t class_of[MAXEL]) {
    equivalence_classes(elements, pairs, generators, class_of);
    return pairs.within(elements, class_of);
}

// With total operations: calls visit with Cg(p) for pairs p until it returns
// false, skipping every pair that reaches a pair already visited (its
// congruence contains that one's), so that only few are computed: in the
// end every pair reaches a visited one.
template <typename Visit> void for_each_needed_principal(const OpView& v, Visit&& visit) {
    Translations tr(v);
    PairSet covered{};
    for (int p = 0; p < tr.pairs.n; ++p) {
        if (covered.has(p)) continue;
        std::uint16_t class_of[MAXEL];
        if (!visit(total_congruence(v.n, tr.pairs, tr.reach_of(p), class_of))) return;
        covered.add(tr.reaching(p));
    }
}

// What each pair reaches through the translations, for every pair at once.
struct Reach {
    const OpView& v;
    Pairs pairs;
    // reach[p]: the pairs that translations lead to from p, p included; only
    // the first pairs.n are set.
    PairSet reach[MAXPAIRS];

    explicit Reach(const OpView& view) : v(view), pairs(view.n) {
        Translations tr(view);
        for (int p = 0; p < pairs.n; ++p) {
            reach[p] = tr.direct[p];
            reach[p].set(p);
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
            cg = total_congruence(v.n, pairs, generators, class_of);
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

// Cg(p) contains Cg(q) for every pair q that translations reach from p. The
// meet kept so far lies in every Cg(q) computed. So a pair that reaches a
// pair whose congruence is already in the meet leaves the meet as it is, and
// its congruence is not computed.
int si(Matrix& m) {
    // Two elements have no congruence between the identity and the total one.
    if (m.siz == 1) return 1;
    OwnView own(m);
    PairSet meet{};
    meet.w[0] = meet.w[1] = ~0ULL;
    if (!own.view.partial) {
        for_each_needed_principal(own.view, [&](const PairSet& cg) {
            meet.keep(cg);
            return !meet.empty();
        });
        return meet.empty() ? 0 : 1;
    }
    PairSet computed{};
    for_each_principal(
        own.view,
        [&](int p, const PairSet& cg) {
            computed.set(p);
            meet.keep(cg);
            return !meet.empty();
        },
        [&](const PairSet& reach) {
            return ((reach.w[0] & computed.w[0]) | (reach.w[1] & computed.w[1])) != 0;
        });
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
    bool every = true;
    if (!v.partial) {
        for_each_needed_principal(v, [&](const PairSet& cg) {
            every = cg.w[0] == all.w[0] && cg.w[1] == all.w[1];
            return every;
        });
        return every;
    }
    PairSet total{};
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
