// The walk of lattices cut by lattice laws against the whole walk filtered
// by the laws afterwards: the same lattices in the same order, on one thread
// and on several, and the parts of -r share them out. The cut walk gives
// only lattices that satisfy the laws.
#include "formula/formula.h"
#include "order_walks.h"
#include "producer/matgen_lattice_laws.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_upper.h"
#include "reader/RM_derived.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Laws {
    Generation g;
    LatticeLaws laws;
};

// The laws compiled against a header with the lattice operations.
std::unique_ptr<Laws> compiled(const std::vector<std::string>& texts) {
    auto l = std::make_unique<Laws>();
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(l->g, true, *header);
    for (const std::string& text : texts) {
        Formula f;
        EXPECT_EQ(compile_formula(text, *header, f), "") << text;
        l->g.axioms.push_back(f);
    }
    l->laws = lattice_laws(l->g);
    return l;
}

// Whether every law is valid in the lattice, by the evaluator of every
// program, over all assignments.
bool valid(const Laws& l, const Order& o) {
    std::unique_ptr<Matrix> m = mat_initial();
    m->siz = o.n - 1;
    for (int x = 0; x < o.n; ++x)
        for (int y = 0; y < o.n; ++y) m->ord[x][y] = (o.above[x] >> y & 1u) != 0 ? 1 : 0;
    derive_lattice(*m);
    for (const Formula& f : l.g.axioms)
        if (valid_in(f, *m, nullptr) != 1) return false;
    return true;
}

std::vector<Order> walked(const Laws* l, int n, int threads, std::size_t split, int residue = 0,
                          int modulus = 1) {
    OrderWalk walk;
    walk.kind = OrderKind::lattice;
    walk.n = n;
    walk.threads = threads;
    walk.split = split;
    walk.residue = residue;
    walk.modulus = modulus;
    if (l != nullptr)
        walk.keeps = [l, n](const Order& o) { return may_lead_to_laws(l->laws, o, n); };
    return orders_walked(walk);
}

const struct {
    std::vector<std::string> laws;
    bool modular; // the laws fail in the pentagon
} cases[] = {
    {{"p & (q v (p & r)) = (p & q) v (p & r)"}, true},
    {{"p & (q v r) = (p & q) v (p & r)"}, true},
    {{"p v (q & r) = (p v q) & (p v r)"}, true},
    {{"p & (q v r) <= (p & q) v r"}, true},
    {{"p = q"}, true},
    {{"p & q = q & p"}, false},
    {{"(p & q) v (p & r) <= p & (q v r)"}, false},
    // 2-distributive: holds in the pentagon, not in M3 and larger.
    {{"p & (q v r v s) = (p & (q v r)) v (p & (q v s)) v (p & (r v s))"}, false},
    // Two laws, one of which holds in every lattice.
    {{"p & q = q & p", "p & (q v (p & r)) = (p & q) v (p & r)"}, true},
};

TEST(LatticeLaws, TheCutWalkIsTheWholeWalkFiltered) {
    std::vector<std::unique_ptr<Laws>> compiled_cases;
    for (const auto& c : cases) {
        compiled_cases.push_back(compiled(c.laws));
        const LatticeLaws& laws = compiled_cases.back()->laws;
        ASSERT_EQ(laws.laws.size(), c.laws.size()) << c.laws[0];
        EXPECT_EQ(laws.modular, c.modular) << c.laws[0];
    }
    for (int n = 2; n <= 9; ++n) {
        const std::vector<Order> whole = walked(nullptr, n, 1, 4096);
        for (std::size_t k = 0; k < compiled_cases.size(); ++k) {
            const Laws* l = compiled_cases[k].get();
            const std::string& name = cases[k].laws[0];
            std::vector<Order> filtered;
            for (const Order& o : whole)
                if (valid(*l, o)) filtered.push_back(o);
            for (int threads : {1, 4})
                for (std::size_t split : {std::size_t{1}, std::size_t{64}, std::size_t{4096}})
                    ASSERT_TRUE(same_orders(walked(l, n, threads, split), filtered))
                        << name << " n " << n << " threads " << threads << " split " << split;
            std::size_t parts = 0;
            for (int residue = 0; residue < 3; ++residue)
                parts += walked(l, n, 2, 16, residue, 3).size();
            ASSERT_EQ(parts, filtered.size()) << name << " n " << n;
        }
    }
}

// Only equations and inequalities of meets and joins are laws of the order:
// a formula, a rule, or another operation speaks of more than the lattice.
TEST(LatticeLaws, OnlyEquationsOfMeetsAndJoinsAreLaws) {
    Generation g;
    g.negations = NegationKind::involution;
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(g, true, *header);
    for (const char* text :
         {"p & q -> p", "p / p & q = p", "~(p & q) = ~p v ~q", "p -> q = q", "p & q = p & q & p"}) {
        Formula f;
        ASSERT_EQ(compile_formula(text, *header, f), "") << text;
        g.axioms.push_back(f);
    }
    const LatticeLaws laws = lattice_laws(g);
    ASSERT_EQ(laws.laws.size(), 1u);
    EXPECT_EQ(laws.laws[0]->text, "p & q = p & q & p");
}

} // namespace
