// Algebras whose one working operation is unary: the decision on functional
// graphs must agree with trying every map, on many small random algebras of
// every cycle structure, and must leave shapes it does not cover to the
// search.
#include "algebra/hom_search.h"
#include "algebra/unary_graph.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// An algebra built straight as a view: unary tables then binary ones.
struct Built {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(MAXTABLES, 0);
    OpView v;
};

// `unary[k]` the k-th unary table, `first[b]` whether binary table b is the
// first projection (else the second).
void lay_out(Built& a, int n, const std::vector<std::vector<int>>& unary,
             const std::vector<bool>& first) {
    a.v.n = n;
    a.v.nun = static_cast<int>(unary.size());
    a.v.nbin = static_cast<int>(first.size());
    for (int u = 0; u < a.v.nun; ++u)
        for (int x = 0; x < n; ++x)
            a.bytes[static_cast<std::size_t>(u * MAXEL + x)] =
                static_cast<std::uint8_t>(unary[u][x]);
    for (int b = 0; b < a.v.nbin; ++b)
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                a.bytes[static_cast<std::size_t>(a.v.nun * MAXEL + b * MAXEL * MAXEL + x * MAXEL +
                                                 y)] = static_cast<std::uint8_t>(first[b] ? x : y);
    a.v.tables = a.bytes.data();
}

// Every map from s into t, checked against the tables themselves.
struct Exists {
    bool any = false, nonconstant = false;
};
Exists every_map(const OpView& s, const OpView& t) {
    Exists e;
    std::vector<int> h(static_cast<std::size_t>(s.n), 0);
    for (;;) {
        bool ok = true;
        for (int u = 0; u < s.nun && ok; ++u)
            for (int x = 0; x < s.n && ok; ++x) ok = h[s.U(u, x)] == t.U(u, h[x]);
        for (int b = 0; b < s.nbin && ok; ++b)
            for (int x = 0; x < s.n && ok; ++x)
                for (int y = 0; y < s.n && ok; ++y) ok = h[s.B(b, x, y)] == t.B(b, h[x], h[y]);
        if (ok) {
            e.any = true;
            for (int x = 1; x < s.n; ++x) e.nonconstant = e.nonconstant || h[x] != h[0];
        }
        int k = 0;
        while (k < s.n && ++h[static_cast<std::size_t>(k)] == t.n)
            h[static_cast<std::size_t>(k++)] = 0;
        if (k == s.n) return e;
    }
}

bool commutes_with_tables(const OpView& s, const OpView& t, const int* h) {
    for (int u = 0; u < s.nun; ++u)
        for (int x = 0; x < s.n; ++x)
            if (h[s.U(u, x)] != t.U(u, h[x])) return false;
    for (int b = 0; b < s.nbin; ++b)
        for (int x = 0; x < s.n; ++x)
            for (int y = 0; y < s.n; ++y)
                if (h[s.B(b, x, y)] != t.B(b, h[x], h[y])) return false;
    return true;
}

std::vector<int> identity(int n) {
    std::vector<int> f(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) f[static_cast<std::size_t>(x)] = x;
    return f;
}

// A random map of n elements into themselves: any function, a permutation,
// a constant, or the identity, so that cycles, in-trees and fixed points of
// every kind come up.
std::vector<int> random_function(std::mt19937& rng, int n) {
    std::vector<int> f = identity(n);
    switch (rng() % 5) {
    case 0:
        break;
    case 1:
        std::shuffle(f.begin(), f.end(), rng);
        break;
    case 2:
        for (int& e : f) e = static_cast<int>(rng() % (n < 2 ? 1u : 2u));
        break;
    default:
        for (int& e : f) e = static_cast<int>(rng() % static_cast<unsigned>(n));
    }
    return f;
}

TEST(UnaryGraphs, DecideExactlyWhatEveryMapDecides) {
    std::mt19937 rng(7);
    int decided = 0, related[2] = {0, 0}, unrelated[2] = {0, 0};
    for (int round = 0; round < 4000; ++round) {
        int ns = 1 + static_cast<int>(rng() % 5), nt = 1 + static_cast<int>(rng() % 5);
        int nun = static_cast<int>(rng() % 3),
            working = nun == 0 ? -1 : static_cast<int>(rng() % 3);
        std::vector<bool> first(rng() % 3);
        for (std::size_t b = 0; b < first.size(); ++b) first[b] = rng() % 2 == 0;
        std::vector<std::vector<int>> su, tu;
        for (int u = 0; u < nun; ++u) {
            su.push_back(u == working ? random_function(rng, ns) : identity(ns));
            tu.push_back(u == working ? random_function(rng, nt) : identity(nt));
        }
        Built s, t;
        lay_out(s, ns, su, first);
        lay_out(t, nt, tu, first);
        HomInfo si = hom_info(s.v), ti = hom_info(t.v);
        Exists want = every_map(s.v, t.v);
        for (HomKind kind : {HomKind::any, HomKind::nonconstant}) {
            bool expected = kind == HomKind::any ? want.any : want.nonconstant;
            int map[MAXEL];
            int got = unary_graph_map(si, t.v, kind, map);
            ASSERT_NE(got, -1) << "round " << round << " sizes " << ns << " " << nt << " unary "
                               << nun << " binary " << first.size() << " partial " << s.v.partial
                               << t.v.partial;
            ++decided;
            ASSERT_EQ(got == 1, expected) << "round " << round;
            (expected ? related : unrelated)[kind == HomKind::any ? 0 : 1]++;
            if (got == 1) {
                ASSERT_TRUE(commutes_with_tables(s.v, t.v, map)) << "round " << round;
                bool spread = false;
                for (int x = 1; x < ns; ++x) spread = spread || map[x] != map[0];
                if (kind == HomKind::nonconstant) {
                    ASSERT_TRUE(spread) << "round " << round;
                }
            }
            // The search the programs run gives the same answer.
            for (int& e : map) e = -1;
            ASSERT_EQ(find_map(si, ti, kind, map), expected) << "round " << round;
        }
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(related[k], 500);
        EXPECT_GT(unrelated[k], 200);
    }
}

TEST(UnaryGraphs, OtherShapesAreLeftToTheSearch) {
    auto not_covered = [](const std::vector<std::vector<int>>& su,
                          const std::vector<std::vector<int>>& tu, const std::vector<bool>& sfirst,
                          const std::vector<bool>& tfirst, HomKind kind) {
        Built s, t;
        lay_out(s, 3, su, sfirst);
        lay_out(t, 3, tu, tfirst);
        int map[MAXEL];
        return unary_graph_map(hom_info(s.v), t.v, kind, map) == -1;
    };
    std::vector<int> f{1, 2, 0}, g{0, 0, 1}, id = identity(3);
    // Two unary operations at work.
    EXPECT_TRUE(not_covered({f, g}, {f, g}, {}, {}, HomKind::any));
    // One working in the target only is still one.
    EXPECT_FALSE(not_covered({id, id}, {id, g}, {}, {}, HomKind::any));
    // Projections on different sides.
    EXPECT_TRUE(not_covered({f}, {f}, {true}, {false}, HomKind::nonconstant));
    // Kinds other than any and nonconstant.
    EXPECT_TRUE(not_covered({f}, {f}, {true}, {true}, HomKind::onto));
    EXPECT_TRUE(not_covered({f}, {f}, {true}, {true}, HomKind::injective));
    // A binary operation that is no projection.
    Built s, t;
    lay_out(s, 3, {f}, {true});
    lay_out(t, 3, {f}, {true});
    s.bytes[static_cast<std::size_t>(MAXEL + 1)] = 2; // s.B(0, 0, 1) = 2
    int map[MAXEL];
    EXPECT_EQ(unary_graph_map(hom_info(s.v), t.v, HomKind::any, map), -1);
}

} // namespace
