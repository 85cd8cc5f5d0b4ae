// matgen against brute force on two and three elements: over each order of
// the list, every negation, designated set and implication table of the
// kinds asked for, kept when the axioms hold as tautsel's evaluator says
// (and -R, -O, -n), then reduced to classes by trying every permutation that
// keeps the order. The search must write exactly one matrix of each class.
#include "formula/formula.h"
#include "parallel/RM_tasks.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_parts.h"
#include "producer/matgen_run.h"
#include "producer/matgen_search.h"
#include "reader/RM_derived.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// The tables of m renumbered by p, as text: the least over the
// automorphisms is the class's name.
std::string renumbered(const Matrix& m, const std::vector<int>& p) {
    const int n = m.siz + 1;
    std::vector<int> at(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) at[static_cast<std::size_t>(p[static_cast<std::size_t>(x)])] = x;
    auto image = [&](int v) { return static_cast<char>('a' + p[static_cast<std::size_t>(v)]); };
    std::string s;
    for (int i = 0; i < n; ++i) {
        const int x = at[static_cast<std::size_t>(i)];
        s += static_cast<char>('0' + m.des[x]);
        if (has_neg(m)) s += image(m.neg[x]);
        if (has_box(m)) s += image(m.box[x]);
        for (int j = 0; j < n; ++j) s += image(m.aro[x][at[static_cast<std::size_t>(j)]]);
    }
    for (int k = 0; k < m.ncon; ++k) {
        s += '|';
        if (m.conarity[k] == 0) s += image(m.connull[k]);
        for (int i = 0; i < n && m.conarity[k] > 0; ++i) {
            const int x = at[static_cast<std::size_t>(i)];
            if (m.conarity[k] == 1) s += image(m.conmon[k][x]);
            for (int j = 0; j < n && m.conarity[k] == 2; ++j)
                s += image(m.condy[k][x][at[static_cast<std::size_t>(j)]]);
        }
    }
    return s;
}

std::string class_name(const Matrix& m) {
    const int n = m.siz + 1;
    std::vector<int> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 0);
    std::string best;
    do {
        bool keeps = true;
        for (int x = 0; x < n && keeps; ++x)
            for (int y = 0; y < n && keeps; ++y)
                keeps = m.ord[x][y] ==
                        m.ord[p[static_cast<std::size_t>(x)]][p[static_cast<std::size_t>(y)]];
        if (!keeps) continue;
        std::string s = renumbered(m, p);
        if (best.empty() || s < best) best = s;
    } while (std::next_permutation(p.begin(), p.end()));
    return best;
}

// The formulas compiled against the header; each must compile.
std::vector<Formula> compiled(const std::vector<const char*>& texts, const Matrix& header) {
    std::vector<Formula> out;
    for (const char* text : texts) {
        Formula f;
        EXPECT_EQ(compile_formula(text, header, f), "") << text;
        out.push_back(f);
    }
    return out;
}

struct Case {
    OrderKind orders;
    NegationKind negations;
    DesignatedKind designated;
    bool residuated, by_designation;
    std::vector<const char*> axioms, refuted;
    bool necessity = false;
    std::vector<Connective> connectives = {};
};

// Every table of the kinds over the order, filtered; the names of the classes.
std::set<std::string> brute_force(const Case& c, const Order& o, const Matrix& header,
                                  const Generation& g) {
    const int n = o.n;
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m = header;
    m.siz = n - 1;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) m.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
    derive_lattice(m);
    std::set<std::string> classes;
    // The negations of a kind are listed; with -N any the negation's cells
    // are searched with the others.
    const bool listed =
        c.negations == NegationKind::involution || c.negations == NegationKind::reversing;
    std::vector<std::vector<int>> negs;
    std::vector<int> v(static_cast<std::size_t>(n), 0);
    for (;;) {
        bool ok = true;
        if (listed)
            for (int x = 0; x < n && ok; ++x)
                for (int y = 0; y < n && ok; ++y) {
                    if (m.ord[x][y] &&
                        !m.ord[v[static_cast<std::size_t>(y)]][v[static_cast<std::size_t>(x)]])
                        ok = false;
                    if (c.negations == NegationKind::involution &&
                        v[static_cast<std::size_t>(v[static_cast<std::size_t>(x)])] != x)
                        ok = false;
                }
        if (ok) negs.push_back(v);
        if (!listed) break;
        int k = 0;
        while (k < n && ++v[static_cast<std::size_t>(k)] == n) v[static_cast<std::size_t>(k++)] = 0;
        if (k == n) break;
    }
    // The cells of every searched table, each with the values it may take.
    std::vector<int*> cells;
    std::vector<bool> is_implication;
    auto add = [&](int* cell, bool implication) {
        cells.push_back(cell);
        is_implication.push_back(implication);
    };
    if (c.negations == NegationKind::any)
        for (int x = 0; x < n; ++x) add(&m.neg[x], false);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) add(&m.aro[x][y], true);
    if (c.necessity)
        for (int x = 0; x < n; ++x) add(&m.box[x], false);
    for (int k = 0; k < m.ncon; ++k) {
        if (m.conarity[k] == 0) add(&m.connull[k], false);
        for (int x = 0; x < n && m.conarity[k] == 1; ++x) add(&m.conmon[k][x], false);
        for (int x = 0; x < n && m.conarity[k] == 2; ++x)
            for (int y = 0; y < n; ++y) add(&m.condy[k][x][y], false);
    }
    for (const std::vector<int>& neg : negs)
        for (std::uint32_t d = 1; d < (1u << n); ++d) {
            bool upset = true, filter = false, top = false;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    if ((d >> x & 1u) && m.ord[x][y] && !(d >> y & 1u)) upset = false;
            for (int a = 0; a < n; ++a) {
                std::uint32_t above = 0;
                for (int y = 0; y < n; ++y)
                    if (m.ord[a][y]) above |= 1u << y;
                filter = filter || above == d;
                bool is_top = true;
                for (int y = 0; y < n; ++y) is_top = is_top && m.ord[y][a];
                top = top || (is_top && d == (1u << a));
            }
            const bool wanted = c.designated == DesignatedKind::any ||
                                (c.designated == DesignatedKind::upset && upset) ||
                                (c.designated == DesignatedKind::filter && filter) ||
                                (c.designated == DesignatedKind::top && top);
            if (!wanted) continue;
            for (int x = 0; x < n; ++x) {
                m.neg[x] = neg[static_cast<std::size_t>(x)];
                m.des[x] = static_cast<int>(d >> x & 1u);
            }
            derive_truth(m);
            // With -O an implication cell is designated exactly where its
            // arguments are in order: the others are not tried.
            std::vector<std::vector<int>> values(cells.size());
            for (std::size_t k = 0; k < cells.size(); ++k)
                for (int w = 0; w < n; ++w) {
                    const auto at =
                        static_cast<int>(k) - (c.negations == NegationKind::any ? n : 0);
                    const bool in_order = is_implication[k] && m.ord[at / n][at % n] != 0;
                    if (!is_implication[k] || !c.by_designation || (m.des[w] != 0) == in_order)
                        values[k].push_back(w);
                }
            std::vector<std::size_t> digit(cells.size(), 0);
            bool empty = false;
            for (const std::vector<int>& vs : values) empty = empty || vs.empty();
            while (!empty) {
                for (std::size_t k = 0; k < cells.size(); ++k) *cells[k] = values[k][digit[k]];
                derive_fusion(m);
                bool keep = !c.residuated || m.fus_ok != 0;
                for (const Formula& f : g.axioms)
                    keep = keep && defined_in(f, m) && valid_in(f, m, nullptr);
                for (const Formula& f : g.refuted)
                    keep = keep && !(defined_in(f, m) && valid_in(f, m, nullptr));
                if (keep) classes.insert(class_name(m));
                std::size_t k = 0;
                while (k < cells.size() && ++digit[k] == values[k].size()) digit[k++] = 0;
                if (k == cells.size()) break;
            }
        }
    return classes;
}

TEST(Matgen, WritesOneMatrixOfEachClassThatBruteForceFinds) {
    const Case cases[] = {
        {OrderKind::lattice,
         NegationKind::none,
         DesignatedKind::filter,
         false,
         false,
         {"p -> (q -> p)"},
         {}},
        {OrderKind::lattice,
         NegationKind::none,
         DesignatedKind::filter,
         true,
         true,
         {"p o q -> q o p", "(p o q) o r -> p o (q o r)"},
         {}},
        {OrderKind::poset, NegationKind::none, DesignatedKind::upset, false, true, {"p -> p"}, {}},
        {OrderKind::chain,
         NegationKind::involution,
         DesignatedKind::top,
         false,
         false,
         {"~~p -> p", "p, p -> q / q"},
         {"p v ~p"}},
        {OrderKind::lattice,
         NegationKind::reversing,
         DesignatedKind::any,
         false,
         false,
         {"(p -> q) -> (~q -> ~p)", "p -> (q -> p)"},
         {}},
        {OrderKind::distributive,
         NegationKind::none,
         DesignatedKind::upset,
         true,
         false,
         {"p & q -> p o q"},
         {}},
        // With -O an implication is decided by the order, and a fusion on
        // either side of it by one cell or the cells set of its row: a
        // fusion on the left, on the right, in a premise; implications
        // alone in the premises of a rule.
        {OrderKind::lattice,
         NegationKind::none,
         DesignatedKind::filter,
         true,
         true,
         {"p o (p -> q) -> q", "q -> (p -> p o q)"},
         {"p o p -> p"}},
        {OrderKind::lattice,
         NegationKind::none,
         DesignatedKind::upset,
         true,
         true,
         {"p -> q / p o r -> q o r", "p o q -> r, q / p -> r"},
         {}},
        {OrderKind::distributive,
         NegationKind::involution,
         DesignatedKind::filter,
         false,
         true,
         {"p -> q, q -> r / p -> r", "(p -> q) -> (~q -> ~p)"},
         {"p -> ~~p"}},
        // Orders with automorphisms (antichains among them): negations and
        // designated sets are written once per orbit.
        {OrderKind::poset,
         NegationKind::reversing,
         DesignatedKind::upset,
         false,
         false,
         {"p -> ~~p", "~p -> (p -> q)"},
         {}},
        // The whole signature: a necessity, connectives of each arity, a
        // negation that the axioms alone decide.
        {OrderKind::chain,
         NegationKind::none,
         DesignatedKind::top,
         false,
         true,
         {"!(p -> q) -> (!p -> !q)", "p / !p"},
         {"!p -> p"},
         true},
        {OrderKind::lattice,
         NegationKind::any,
         DesignatedKind::filter,
         false,
         true,
         {"~~p -> p", "(p -> q) -> (~q -> ~p)"},
         {}},
        {OrderKind::poset,
         NegationKind::none,
         DesignatedKind::upset,
         false,
         true,
         {"f(f(p)) -> p", "bot -> f(bot)"},
         {"f(p) -> p"},
         false,
         {{"bot", 0}, {"f", 1}}},
        {OrderKind::chain,
         NegationKind::none,
         DesignatedKind::top,
         false,
         true,
         {"g(p, q) -> g(q, p)", "g(p, p -> p) -> p"},
         {"g(p, p) -> p"},
         false,
         {{"g", 2}}},
        {OrderKind::lattice,
         NegationKind::none,
         DesignatedKind::filter,
         true,
         true,
         {"p o q -> q o p", "!(p o q) -> !p o !q"},
         {"p -> !p"},
         true},
    };
    int total = 0;
    for (const Case& c : cases) {
        Generation g;
        g.negations = c.negations;
        g.designated = c.designated;
        g.residuated = c.residuated;
        g.order_by_designation = c.by_designation;
        g.necessity = c.necessity;
        g.connectives = c.connectives;
        std::unique_ptr<Matrix> header = mat_initial();
        generation_header(g, c.orders != OrderKind::poset, *header);
        g.axioms = compiled(c.axioms, *header);
        g.refuted = compiled(c.refuted, *header);
        int found = 0;
        for (int n = 2; n <= 3; ++n)
            for (const Order& o : orders_up_to_isomorphism(c.orders, n)) {
                std::set<std::string> want = brute_force(c, o, *header, g);
                std::vector<std::string> got;
                matrices_over(g, o, *header, [&](Matrix& m) { got.push_back(class_name(m)); });
                std::set<std::string> distinct(got.begin(), got.end());
                ASSERT_EQ(distinct.size(), got.size()) << "two written matrices are isomorphic";
                ASSERT_EQ(distinct, want)
                    << "n " << n << " axiom " << (c.axioms.empty() ? "" : c.axioms[0]);
                found += static_cast<int>(got.size());
            }
        total += found;
    }
    EXPECT_GT(total, 50);
}

// Residuated implications on the posets of four elements, not lattices
// among them, counted by Burnside's lemma: the classes over an order and a
// designated set are the mean, over the automorphisms that keep both, of
// the tables each keeps, summed over one designated set of each orbit of
// the order's automorphisms. The tables are every product of rows in which each
// {c : a <= b -> c} has a least element (which residuation asks of each
// row), kept when the derived fusion residuates them and the formulas say so.
TEST(Matgen, ResiduatedOnPosetsOfFourElementsAsBurnsideCounts) {
    struct Residuated {
        DesignatedKind designated;
        std::vector<const char*> axioms, refuted;
    };
    const Residuated cases[] = {
        {DesignatedKind::filter, {}, {}},
        {DesignatedKind::upset, {}, {}},
        {DesignatedKind::filter,
         {"p o q -> q o p", "(p -> q) -> (q -> p)", "((p -> q) -> q) -> p"},
         {"p", "p o p -> p"}},
    };
    const int n = 4;
    for (const Residuated& c : cases) {
        Generation g;
        g.designated = c.designated;
        g.residuated = true;
        std::unique_ptr<Matrix> header = mat_initial();
        generation_header(g, false, *header);
        g.axioms = compiled(c.axioms, *header);
        g.refuted = compiled(c.refuted, *header);
        long long want = 0, got = 0;
        for (const Order& o : orders_up_to_isomorphism(OrderKind::poset, n)) {
            matrices_over(g, o, *header, [&](Matrix&) { ++got; });
            std::unique_ptr<Matrix> owner = mat_initial();
            Matrix& m = *owner;
            m = *header;
            m.siz = n - 1;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) m.ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
            derive_lattice(m);
            std::vector<std::vector<int>> rows;
            std::vector<int> row(n, 0);
            for (int k = 0; k < 256; ++k) {
                for (int y = 0; y < n; ++y) row[static_cast<std::size_t>(y)] = k >> (2 * y) & 3;
                bool fine = true;
                for (int a = 0; a < n && fine; ++a) {
                    std::uint32_t s = 0;
                    for (int y = 0; y < n; ++y)
                        if (m.ord[a][row[static_cast<std::size_t>(y)]]) s |= 1u << y;
                    fine = false;
                    for (int f = 0; f < n; ++f) fine = fine || s == o.above[f];
                }
                if (fine) rows.push_back(row);
            }
            std::vector<std::vector<int>> perms;
            std::vector<int> p(n);
            std::iota(p.begin(), p.end(), 0);
            do {
                bool keeps = true;
                for (int x = 0; x < n; ++x)
                    for (int y = 0; y < n; ++y)
                        keeps = keeps && m.ord[x][y] == m.ord[p[static_cast<std::size_t>(x)]]
                                                             [p[static_cast<std::size_t>(y)]];
                if (keeps) perms.push_back(p);
            } while (std::next_permutation(p.begin(), p.end()));
            for (std::uint32_t d = 1; d < 16; ++d) {
                bool upset = true, filter = false;
                for (int x = 0; x < n; ++x)
                    if ((d >> x & 1u) && (o.above[x] & ~d) != 0) upset = false;
                for (int a = 0; a < n; ++a) filter = filter || o.above[a] == d;
                if (!(c.designated == DesignatedKind::upset ? upset : filter)) continue;
                // One designated set of each orbit: the least as a number.
                std::vector<std::vector<int>> keep_d;
                bool least = true;
                for (const std::vector<int>& q : perms) {
                    std::uint32_t image = 0;
                    for (int x = 0; x < n; ++x)
                        if (d >> x & 1u) image |= 1u << q[static_cast<std::size_t>(x)];
                    if (image == d) keep_d.push_back(q);
                    least = least && image >= d;
                }
                if (!least) continue;
                for (int x = 0; x < n; ++x) m.des[x] = static_cast<int>(d >> x & 1u);
                derive_truth(m);
                long long fixed = 0;
                const std::size_t r = rows.size();
                for (std::size_t t = 0; t < r * r * r * r; ++t) {
                    std::size_t k = t;
                    for (int x = 0; x < n; ++x, k /= r)
                        for (int y = 0; y < n; ++y)
                            m.aro[x][y] = rows[k % r][static_cast<std::size_t>(y)];
                    derive_fusion(m);
                    bool fine = m.fus_ok != 0;
                    for (const Formula& f : g.axioms)
                        fine = fine && defined_in(f, m) && valid_in(f, m, nullptr);
                    for (const Formula& f : g.refuted)
                        fine = fine && !(defined_in(f, m) && valid_in(f, m, nullptr));
                    if (!fine) continue;
                    for (const std::vector<int>& q : keep_d) {
                        bool same = true;
                        for (int x = 0; x < n && same; ++x)
                            for (int y = 0; y < n && same; ++y)
                                same = m.aro[q[static_cast<std::size_t>(x)]]
                                            [q[static_cast<std::size_t>(y)]] ==
                                       q[static_cast<std::size_t>(m.aro[x][y])];
                        fixed += same ? 1 : 0;
                    }
                }
                ASSERT_EQ(fixed % static_cast<long long>(keep_d.size()), 0);
                want += fixed / static_cast<long long>(keep_d.size());
            }
        }
        EXPECT_EQ(got, want);
    }
}

// The family the tests of the parts cut: residuated, commutative and
// associative, a few thousand matrices on up to six elements.
Generation parts_family(Matrix& header) {
    Generation g;
    g.residuated = true;
    g.order_by_designation = true;
    generation_header(g, true, header);
    g.axioms = compiled({"p o q -> q o p", "(p o q) o r -> p o (q o r)"}, header);
    return g;
}

// The implication tables a search hands on, one after another.
std::function<void(Matrix&)> tables_into(std::vector<int>& to) {
    return [&to](Matrix& m) {
        const int n = m.siz + 1;
        for (int x = 0; x < n; ++x) to.insert(to.end(), m.aro[x], m.aro[x] + n);
    };
}

// A unit's plan cut anywhere, its runs of prefixes each searched on their
// own (some prefixes ending in a matrix before their last choice), finds the
// unit's matrices in the unit's order; a search on a budget of nodes finds
// them all, or the first of them and the prefixes of the rest.
TEST(Matgen, RunsOfAPlanSearchedOnTheirOwnAreTheWholeUnit) {
    std::unique_ptr<Matrix> header = mat_initial();
    const Generation g = parts_family(*header);
    int padded = 0, ran_out = 0;
    for (int n = 3; n <= 6; ++n)
        for (const Order& o : orders_up_to_isomorphism(OrderKind::lattice, n))
            for (const Upper& u : uppers_over(g, o)) {
                std::vector<int> whole;
                implications_over(g, o, u, *header, tables_into(whole));
                for (const std::size_t wanted :
                     {std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
                    const UnitPlan plan = plan_unit(g, o, u, *header, wanted);
                    const std::size_t prefixes = plan_size(plan);
                    for (std::size_t k = 0; k < prefixes; ++k)
                        padded +=
                            plan.prefixes[(k + 1) * static_cast<std::size_t>(plan.depth) - 1] ==
                                    LEAF
                                ? 1
                                : 0;
                    for (const std::size_t runs : {std::size_t{1}, std::size_t{3}, prefixes}) {
                        std::vector<int> cut;
                        SearchCache cache;
                        for (std::size_t r = 0; r < runs; ++r)
                            implications_below(g, o, u, *header, plan, r * prefixes / runs,
                                               (r + 1) * prefixes / runs, tables_into(cut), cache,
                                               1);
                        ASSERT_EQ(cut, whole) << n << " elements, " << runs << " runs";
                    }
                }
                // What a search on a budget found, then what is below the
                // prefixes it left (each on a budget again, and so on), is
                // the unit in order.
                for (const std::size_t nodes : {std::size_t{5}, std::size_t{1} << 30}) {
                    std::vector<int> some;
                    SearchCache cache;
                    std::vector<std::vector<std::uint8_t>> left;
                    if (implications_within(g, o, u, *header, tables_into(some), nodes, cache, 1,
                                            &left)) {
                        ASSERT_EQ(some, whole);
                        continue;
                    }
                    ++ran_out;
                    const UnitRoot root = root_of(cache);
                    auto below = [&](auto& self, const std::vector<std::uint8_t>& prefix) -> void {
                        std::vector<std::vector<std::uint8_t>> rest;
                        implications_under(g, o, u, *header, root, cache, 1, prefix.data(),
                                           static_cast<int>(prefix.size()), tables_into(some),
                                           nodes, &rest);
                        for (const std::vector<std::uint8_t>& r : rest) self(self, r);
                    };
                    for (const std::vector<std::uint8_t>& prefix : left) below(below, prefix);
                    ASSERT_EQ(some, whole) << n << " elements, a budget of " << nodes;
                }
            }
    EXPECT_GT(padded, 0);
    EXPECT_GT(ran_out, 0);
}

// A unit searched as a task tree whose tasks hand on what they have not
// tried whenever a thread waits finds the unit's matrices in its order.
// The threads wait from the start (there is one root), so they are handed
// tasks: the tasks performed outnumber the roots and the cut parts.
TEST(Matgen, AUnitHandedOnWhileItIsSearchedIsTheWholeUnit) {
    std::unique_ptr<Matrix> header = mat_initial();
    const Generation g = parts_family(*header);
    std::atomic<long long> performed{0}, cut_parts{0};
    long long roots = 0;
    for (int n = 4; n <= 6; ++n)
        for (const Order& o : orders_up_to_isomorphism(OrderKind::lattice, n))
            for (const Upper& u : uppers_over(g, o)) {
                std::vector<int> whole;
                implications_over(g, o, u, *header, tables_into(whole));
                for (const std::size_t nodes : {std::size_t{40}, std::size_t{1} << 30}) {
                    SearchCache first;
                    std::vector<int> found;
                    std::vector<std::vector<std::uint8_t>> left;
                    if (implications_within(g, o, u, *header, tables_into(found), 1, first, 1,
                                            &left))
                        continue;
                    const UnitRoot root = root_of(first);
                    const int workers = 6;
                    std::vector<SearchCache> caches(workers + 1);
                    TaskTree tree;
                    tree.roots = left;
                    roots += static_cast<long long>(left.size());
                    tree.perform = [&](int worker, const std::vector<std::uint8_t>& prefix,
                                       TaskOutcome& out, TaskShare& share) {
                        ++performed;
                        std::vector<int> tables;
                        std::vector<std::vector<std::uint8_t>> rest;
                        out.cut = !implications_under(
                            g, o, u, *header, root, caches[static_cast<std::size_t>(worker)], 1,
                            prefix.data(), static_cast<int>(prefix.size()), tables_into(tables),
                            nodes, &rest, &share);
                        cut_parts += static_cast<long long>(rest.size());
                        out.parts = std::move(rest);
                        for (const int t : tables) out.held.push_back(static_cast<std::uint8_t>(t));
                    };
                    tree.consume = [&](TaskOutcome& done) {
                        for (const std::uint8_t t : done.held) found.push_back(t);
                    };
                    run_task_tree(tree, workers);
                    ASSERT_EQ(found, whole) << n << " elements, a budget of " << nodes;
                }
            }
    EXPECT_GT(performed.load(), roots + cut_parts.load())
        << roots << " roots, " << cut_parts.load() << " cut parts";
}

// The parts of a run: every unit cut into its shares, each searched on its
// own with the thread's cache, are the run in order; the residues of -r are
// disjoint and together the run.
TEST(Matgen, PartsAreTheRunInOrderAndResiduesShareItOut) {
    std::unique_ptr<Matrix> header = mat_initial();
    const Generation g = parts_family(*header);
    for (const OrderKind kind : {OrderKind::chain, OrderKind::lattice}) {
        const std::vector<Order> orders = orders_up_to_isomorphism(kind, 6);
        std::vector<int> whole;
        for (const Order& o : orders) matrices_over(g, o, *header, tables_into(whole));
        PartSource all = part_source(g, orders, 0, 1, true);
        ASSERT_GT(all.shares, 1u);
        std::vector<int> cut;
        SearchCache cache;
        Part part;
        while (next_part(all, part)) search_part(g, *header, part, tables_into(cut), cache);
        EXPECT_EQ(cut, whole);
        const int n = 6;
        std::multiset<std::vector<int>> want, got;
        for (std::size_t k = 0; k < whole.size(); k += n * n)
            want.insert(std::vector<int>(whole.begin() + static_cast<long>(k),
                                         whole.begin() + static_cast<long>(k + n * n)));
        for (int residue = 0; residue < 5; ++residue) {
            PartSource some = part_source(g, orders, residue, 5, true);
            std::vector<int> found;
            SearchCache own;
            while (next_part(some, part)) search_part(g, *header, part, tables_into(found), own);
            for (std::size_t k = 0; k < found.size(); k += n * n)
                got.insert(std::vector<int>(found.begin() + static_cast<long>(k),
                                            found.begin() + static_cast<long>(k + n * n)));
        }
        EXPECT_EQ(got, want);
    }
}

// A size searched in batches of its orders, as matgen hands them over while
// they are grown, writes what it writes in one batch, on one thread and on
// four; and a part of -r, numbered across the batches, is the same part.
TEST(Matgen, BatchesOfOrdersAreTheSizeWhole) {
    std::unique_ptr<Matrix> header = mat_initial();
    const Generation g = parts_family(*header);
    for (const int n : {5, 6}) {
        const std::vector<Order> orders = orders_up_to_isomorphism(OrderKind::lattice, n);
        auto run_in = [&](std::size_t batch, int threads, int residue, int modulus) {
            std::vector<int> out;
            SizeRun run;
            run.g = &g;
            run.header = header.get();
            run.threads = threads;
            run.residue = residue;
            run.modulus = modulus;
            run.orders_in_size = orders.size();
            run.write = [&](const Matrix& m) {
                for (int x = 0; x < n; ++x) out.insert(out.end(), m.aro[x], m.aro[x] + n);
            };
            run.counted = [](long long) {};
            run.beat = [](std::size_t) {};
            SizeState state;
            std::vector<Order> some;
            run.orders = &some;
            for (const Order& o : orders) {
                some.push_back(o);
                if (some.size() < batch) continue;
                run_size(run, state);
                some.clear();
            }
            run_size(run, state);
            return out;
        };
        const std::vector<int> whole = run_in(orders.size(), 1, 0, 1);
        ASSERT_FALSE(whole.empty());
        for (const std::size_t batch : {std::size_t{1}, std::size_t{4}})
            for (const int threads : {1, 4})
                EXPECT_EQ(run_in(batch, threads, 0, 1), whole)
                    << n << " elements, batches of " << batch << ", " << threads << " threads";
        std::multiset<int> parts;
        std::size_t cells = 0;
        for (int residue = 0; residue < 3; ++residue) {
            const std::vector<int> part = run_in(4, 1, residue, 3);
            EXPECT_EQ(part, run_in(orders.size(), 1, residue, 3)) << "part " << residue;
            cells += part.size();
        }
        EXPECT_EQ(cells, whole.size());
    }
}

} // namespace

// The lattice of k atoms between a bottom and a top has k! automorphisms
// (14! = 8.7 * 10^10 on sixteen elements), which the levels above the
// tables never list: its involutions up to conjugacy are one for each
// number j of exchanged pairs of atoms, each kept by 2^j j! (k - 2j)!
// automorphisms.
TEST(Matgen, NegationsOfAtomsUpToTheirGroup) {
    for (const int atoms : {4, 7, 9, 12, 14}) {
        Order o;
        o.n = atoms + 2;
        const int top = atoms + 1;
        o.above[0] = (1u << o.n) - 1;
        for (int a = 1; a <= atoms; ++a) o.above[a] = 1u << a | 1u << top;
        o.above[top] = 1u << top;
        std::uint64_t factorial = 1;
        for (int k = 2; k <= atoms; ++k) factorial *= static_cast<std::uint64_t>(k);
        EXPECT_EQ(group_order(order_group(o)), factorial);
        Generation g;
        g.negations = NegationKind::involution;
        g.designated = DesignatedKind::top;
        std::set<int> pairs;
        for (const Upper& u : uppers_over(g, o)) {
            int j = 0;
            for (int a = 1; a <= atoms; ++a) j += u.neg[static_cast<std::size_t>(a)] > a ? 1 : 0;
            std::uint64_t kept = 1;
            for (int k = 1; k <= j; ++k) kept *= 2 * static_cast<std::uint64_t>(k);
            for (int k = 1; k <= atoms - 2 * j; ++k) kept *= static_cast<std::uint64_t>(k);
            EXPECT_EQ(group_order(u.group), kept) << j << " pairs of " << atoms;
            EXPECT_TRUE(pairs.insert(j).second) << j << " pairs of " << atoms << " twice";
        }
        EXPECT_EQ(pairs.size(), static_cast<std::size_t>(atoms / 2 + 1));
    }
}
