// Canonical forms against the definition: two matrices of a stream have the
// same canonical key exactly when some permutation carries every table of one
// onto the other's, tried over all permutations of up to six elements; a
// relabelled copy keeps its key; the canonical numbering is a linear
// extension of the order.
#include "algebra/canonical.h"

#include "reader/RM_derived.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Whether every join and meet the reader derived is the least upper or
// greatest lower bound, found by trying every element.
bool exact_bounds(const Matrix& m) {
    const int n = m.siz + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int lub = -1, glb = -1;
            for (int k = 0; k < n; ++k) {
                bool upper = m.ord[i][k] && m.ord[j][k], lower = m.ord[k][i] && m.ord[k][j];
                bool least = upper, greatest = lower;
                for (int l = 0; l < n; ++l) {
                    if (upper && m.ord[i][l] && m.ord[j][l] && !m.ord[k][l]) least = false;
                    if (lower && m.ord[l][i] && m.ord[l][j] && !m.ord[l][k]) greatest = false;
                }
                if (least) lub = k;
                if (greatest) glb = k;
            }
            if (lub < 0 || glb < 0 || m.join[i][j] != lub || m.meet[i][j] != glb) return false;
        }
    return true;
}

// Whether p (p[x] the image of x) carries every table of a onto b's: the
// read ones, and the derived ones that the suite reads as operations where
// the read ones do not decide them (join and meet that are not the order's
// bounds, a fusion that does not residuate).
bool carries(const Matrix& a, const Matrix& b, const std::vector<int>& p) {
    const int n = a.siz + 1;
    auto img = [&](int v) { return v >= 0 && v < n ? p[static_cast<std::size_t>(v)] : v; };
    const bool lattice_tables = has_lat(a) && !exact_bounds(a);
    if (has_lat(a) && lattice_tables != !exact_bounds(b)) return false;
    const bool fusion_table = has_fus(a) && a.fus_ok == 0;
    if (has_fus(a) && a.fus_ok != b.fus_ok) return false;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const auto px = static_cast<std::size_t>(p[static_cast<std::size_t>(x)]);
            const auto py = static_cast<std::size_t>(p[static_cast<std::size_t>(y)]);
            if (lattice_tables &&
                (b.join[px][py] != img(a.join[x][y]) || b.meet[px][py] != img(a.meet[x][y])))
                return false;
            if (fusion_table && b.fus[px][py] != img(a.fus[x][y])) return false;
        }
    for (int x = 0; x < n; ++x) {
        const int px = p[static_cast<std::size_t>(x)];
        if (b.des[px] != a.des[x]) return false;
        if (has_neg(a) && b.neg[px] != img(a.neg[x])) return false;
        if (has_box(a) && b.box[px] != img(a.box[x])) return false;
        for (int y = 0; y < n; ++y) {
            const int py = p[static_cast<std::size_t>(y)];
            if (b.ord[px][py] != a.ord[x][y] || b.aro[px][py] != img(a.aro[x][y])) return false;
        }
        for (int i = 0; i < a.ncon; ++i) {
            if (a.conarity[i] == 1 && b.conmon[i][px] != img(a.conmon[i][x])) return false;
            if (a.conarity[i] == 2)
                for (int y = 0; y < n; ++y)
                    if (b.condy[i][px][p[static_cast<std::size_t>(y)]] != img(a.condy[i][x][y]))
                        return false;
        }
    }
    for (int i = 0; i < a.ncon; ++i)
        if (a.conarity[i] == 0 && b.connull[i] != img(a.connull[i])) return false;
    return true;
}

bool isomorphic_by_definition(const Matrix& a, const Matrix& b) {
    if (a.siz != b.siz) return false;
    std::vector<int> p(static_cast<std::size_t>(a.siz + 1));
    std::iota(p.begin(), p.end(), 0);
    do {
        if (carries(a, b, p)) return true;
    } while (std::next_permutation(p.begin(), p.end()));
    return false;
}

std::vector<std::uint8_t> key_of(const Matrix& m) {
    IsoTables t = iso_tables(m);
    CanonicalForm f = canonical_form(t);
    std::vector<std::uint8_t> key;
    renumbered_key(t, f.number, key);
    return key;
}

Matrix relabelled(const Matrix& m, std::mt19937& rng) {
    std::uint8_t number[MAXEL];
    std::iota(number, number + m.siz + 1, 0);
    std::shuffle(number, number + m.siz + 1, rng);
    Matrix out;
    renumber(m, number, out);
    return out;
}

// The same matrix with tables that every permutation keeps where the dice
// say so (identity negation and necessity, a projection for an implication,
// no order beyond equality, everything designated): large automorphism
// groups, where the search must prune.
// Where the dice say so, a negation that pairs the elements (0 1)(2 3)...
// or a necessity that turns them in cycles of three instead: symmetric, but
// no two elements twins, so the search branches and prunes by orbits.
Matrix flattened(const Matrix& m, unsigned dice) {
    Matrix out = m;
    const int n = m.siz + 1;
    for (int x = 0; x < n; ++x) {
        if (dice & 1u) out.neg[x] = x;
        if (dice & 2u) out.box[x] = x;
        if ((dice & 32u) && (x ^ 1) < n) out.neg[x] = x ^ 1;
        if ((dice & 64u) && x - x % 3 + 2 < n) out.box[x] = x - x % 3 + (x % 3 + 1) % 3;
        if (dice & 4u) out.des[x] = 1;
        for (int y = 0; y < n; ++y) {
            if (dice & 8u) out.aro[x][y] = y;
            if (dice & 16u) out.ord[x][y] = x == y ? 1 : 0;
        }
    }
    // The derived tables of the new order and implication, as the reader
    // would derive them.
    derive_lattice(out);
    derive_truth(out);
    derive_fusion(out);
    return out;
}

bool transitive(const Matrix& m) {
    const int n = m.siz + 1;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z)
                if (m.ord[x][y] && m.ord[y][z] && !m.ord[x][z]) return false;
    return true;
}

TEST(CanonicalForms, KeysAreEqualExactlyForIsomorphicMatrices) {
    std::mt19937 rng(5);
    int pairs = 0, isomorphic = 0, flat = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        o.max_siz = seed % 3 == 0 ? 5 : 3;
        o.order = seed % 3 == 0   ? OrderKind::poset
                  : seed % 3 == 1 ? OrderKind::lattice
                                  : OrderKind::any;
        o.max_matrices = 12;
        o.max_entries = 2;
        std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
        // Relabelled and flattened copies, so that isomorphic pairs and rich
        // automorphism groups are common.
        std::size_t given = ms.size();
        for (std::size_t k = 0; k < given; ++k) {
            ms.push_back(relabelled(ms[k], rng));
            Matrix f = flattened(ms[k], static_cast<unsigned>(rng()));
            ms.push_back(f);
            ms.push_back(relabelled(f, rng));
        }
        std::vector<std::vector<std::uint8_t>> keys;
        for (const Matrix& m : ms) {
            keys.push_back(key_of(m));
            CanonicalForm f = canonical_form(m);
            // A permutation, and along the order where the order is one.
            std::vector<bool> seen(static_cast<std::size_t>(m.siz + 1), false);
            for (int x = 0; x <= m.siz; ++x) seen[f.number[x]] = true;
            ASSERT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
            if (transitive(m))
                for (int x = 0; x <= m.siz; ++x)
                    for (int y = 0; y <= m.siz; ++y)
                        if (x != y && m.ord[x][y] && !m.ord[y][x]) {
                            ASSERT_LT(f.number[x], f.number[y]) << "seed " << seed;
                        }
            ASSERT_EQ(key_of(relabelled(m, rng)), keys.back()) << "seed " << seed;
        }
        for (std::size_t a = 0; a < ms.size(); ++a)
            for (std::size_t b = a + 1; b < ms.size(); ++b) {
                if (ms[a].siz != ms[b].siz) continue;
                bool iso = isomorphic_by_definition(ms[a], ms[b]);
                ASSERT_EQ(keys[a] == keys[b], iso) << "seed " << seed << " pair " << a << " " << b;
                ++pairs;
                isomorphic += iso;
            }
        flat += static_cast<int>(given);
    }
    EXPECT_GT(pairs, 2000);
    EXPECT_GT(isomorphic, 300);
    EXPECT_GT(flat, 200);
}

// The canonical numbering written out: renumbering a matrix by it and taking
// the form again changes nothing, so the matrices isosel writes with -C are
// their own canonical forms; and on up to sixteen elements, with tables
// flattened so that automorphisms abound, every relabelling keeps the key.
TEST(CanonicalForms, ACanonicalMatrixIsItsOwnForm) {
    std::mt19937 rng(11);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        o.max_siz = 15;
        o.order = seed % 2 == 0 ? OrderKind::poset : OrderKind::lattice;
        o.max_matrices = 20;
        std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
        std::size_t given = ms.size();
        for (std::size_t k = 0; k < given; ++k)
            ms.push_back(flattened(ms[k], static_cast<unsigned>(rng()) | 8u));
        for (const Matrix& m : ms) {
            for (int copy = 0; copy < 4; ++copy)
                ASSERT_EQ(key_of(relabelled(m, rng)), key_of(m)) << "seed " << seed;
            CanonicalForm f = canonical_form(m);
            Matrix c;
            renumber(m, f.number, c);
            std::vector<std::uint8_t> key = key_of(m);
            ASSERT_EQ(key_of(c), key);
            ASSERT_EQ(key_of(relabelled(m, rng)), key);
            IsoTables tc = iso_tables(c);
            std::vector<std::uint8_t> direct;
            std::uint8_t identity[MAXEL];
            std::iota(identity, identity + c.siz + 1, 0);
            renumbered_key(tc, identity, direct);
            ASSERT_EQ(direct, key) << "seed " << seed;
        }
    }
}

} // namespace
