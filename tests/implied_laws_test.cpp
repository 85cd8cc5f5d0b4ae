// Which axioms matgen puts laws of the fusion in place of, and when it
// leaves them as they are.
#include "producer/matgen_generate.h"
#include "producer/matgen_implied_laws.h"
#include "producer/matgen_upper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> after(DesignatedKind designated, bool order_by_designation,
                               const std::vector<std::string>& axioms) {
    Generation g;
    g.residuated = true;
    g.order_by_designation = order_by_designation;
    g.designated = designated;
    std::unique_ptr<Matrix> header = mat_initial();
    generation_header(g, true, *header);
    for (const std::string& text : axioms) {
        Formula f;
        EXPECT_EQ(compile_formula(text, *header, f), "") << text;
        g.axioms.push_back(f);
    }
    add_implied_laws(g, *header);
    std::vector<std::string> texts;
    for (const Formula& f : g.axioms) texts.push_back(f.text);
    return texts;
}

using Texts = std::vector<std::string>;

TEST(ImpliedLaws, ResiduationInImplicationFormBecomesLawsOfTheFusion) {
    const std::string exchange = "(p -> (q -> r)) -> (q -> (p -> r))";
    const std::string into = "(q -> (r -> p)) -> ((q o r) -> p)";
    const std::string back = "((q o r) -> p) -> (q -> (r -> p))";
    const std::string renamed = "(b -> (a -> c)) -> (a -> (b -> c))";
    const std::string commutative = "p o q = q o p", associative = "(p o q) o r = p o (q o r)";
    const struct {
        DesignatedKind designated;
        bool by_designation;
        Texts given, wanted;
    } cases[] = {
        {DesignatedKind::filter, true, {exchange, into, back}, {commutative, associative}},
        {DesignatedKind::top, true, {into, "p & q -> p", back}, {associative, "p & q -> p"}},
        {DesignatedKind::filter, true, {renamed}, {renamed, commutative}},
        // The exchange law makes the fusion commutative only with a least
        // designated element, its unit.
        {DesignatedKind::upset, true, {exchange}, {exchange}},
        {DesignatedKind::upset, true, {exchange, back, into}, {exchange, associative}},
        // Without -O the order is not the designation's.
        {DesignatedKind::filter, false, {exchange, into, back}, {exchange, into, back}},
        // Another shape, one direction alone, a rule.
        {DesignatedKind::filter,
         true,
         {"(p -> (q -> r)) -> (p -> (q -> r))", into},
         {"(p -> (q -> r)) -> (p -> (q -> r))", into}},
        {DesignatedKind::filter, true, {"p / " + exchange}, {"p / " + exchange}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(after(c.designated, c.by_designation, c.given), c.wanted) << c.given[0];
}

// An order-reversing negation with ~~p = p is an involution, and is walked
// as one; nothing else narrows the kind.
TEST(ImpliedLaws, DoubleNegationMakesReversingNegationsInvolutions) {
    const struct {
        NegationKind given;
        const char* axiom;
        NegationKind wanted;
    } cases[] = {
        {NegationKind::reversing, "~~p = p", NegationKind::involution},
        {NegationKind::reversing, "q = ~~q", NegationKind::involution},
        {NegationKind::reversing, "~~p <= p", NegationKind::reversing},
        {NegationKind::reversing, "~~p = q", NegationKind::reversing},
        {NegationKind::reversing, "~p = p", NegationKind::reversing},
        {NegationKind::reversing, "~~p -> p", NegationKind::reversing},
        {NegationKind::any, "~~p = p", NegationKind::any},
    };
    for (const auto& c : cases) {
        Generation g;
        g.negations = c.given;
        std::unique_ptr<Matrix> header = mat_initial();
        generation_header(g, true, *header);
        Formula f;
        ASSERT_EQ(compile_formula(c.axiom, *header, f), "") << c.axiom;
        g.axioms.push_back(f);
        narrow_negations_by_axioms(g);
        EXPECT_EQ(g.negations, c.wanted) << c.axiom;
    }
}

const std::vector<std::string> lukasiewicz = {"p -> (q -> p)", "(p -> q) -> ((q -> r) -> (p -> r))",
                                              "((p -> q) -> q) -> ((q -> p) -> p)",
                                              "(~p -> ~q) -> (q -> p)"};

// A generation of the kinds given (an involution where `negation`), its
// header made, and the axioms compiled into it.
Generation with_axioms(bool residuated, bool negation, DesignatedKind designated,
                       bool order_by_designation, const std::vector<std::string>& axioms,
                       Matrix& header) {
    Generation g;
    g.residuated = residuated;
    g.negations = negation ? NegationKind::involution : NegationKind::none;
    g.designated = designated;
    g.order_by_designation = order_by_designation;
    generation_header(g, true, header);
    for (const std::string& text : axioms) {
        Formula f;
        EXPECT_EQ(compile_formula(text, header, f), "") << text;
        g.axioms.push_back(f);
    }
    return g;
}

// How many laws of the lattice the axioms imply, under the kinds given.
std::size_t implied_law_count(bool residuated, bool negation, DesignatedKind designated,
                              bool order_by_designation, const std::vector<std::string>& axioms) {
    std::unique_ptr<Matrix> header = mat_initial();
    Generation g =
        with_axioms(residuated, negation, designated, order_by_designation, axioms, *header);
    add_implied_lattice_laws(g, *header);
    return g.implied_lattice_laws.size();
}

// The matrices of 2 to 9 elements that a generation writes, as their
// sizes, negations, orders and implications in a row.
std::vector<int> written(const Generation& g, const Matrix& header) {
    GenerateRun run;
    run.low = 2;
    run.high = 9;
    std::vector<int> out;
    run.write = [&](const Matrix& m, long long) {
        out.push_back(m.siz);
        for (int x = 0; x <= m.siz; ++x) {
            out.push_back(m.neg[x]);
            for (int y = 0; y <= m.siz; ++y) out.push_back(m.ord[x][y] * 16 + m.aro[x][y]);
        }
    };
    std::unique_ptr<Matrix> h = mat_initial();
    *h = header;
    generate(g, run, *h);
    return out;
}

// The four axioms of Lukasiewicz imply distributivity only together, with
// -O and with the top alone designated; the axioms themselves stay.
TEST(ImpliedLaws, LukasiewiczAxiomsMakeTheLatticeDistributive) {
    const std::vector<std::string> renamed = {"b -> (a -> b)", "(x -> y) -> ((y -> z) -> (x -> z))",
                                              "((q -> p) -> p) -> ((p -> q) -> q)",
                                              "(~q -> ~p) -> (p -> q)"};
    const std::vector<std::string> three(lukasiewicz.begin(), lukasiewicz.end() - 1);
    std::vector<std::string> prefixing = lukasiewicz;
    prefixing[1] = "(q -> r) -> ((p -> q) -> (p -> r))";
    const struct {
        DesignatedKind designated;
        bool by_designation;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {DesignatedKind::top, true, lukasiewicz, true},
        {DesignatedKind::top, true, renamed, true},
        {DesignatedKind::top, false, lukasiewicz, false},
        {DesignatedKind::filter, true, lukasiewicz, false},
        {DesignatedKind::top, true, three, false},
        {DesignatedKind::top, true, prefixing, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Matrix> header = mat_initial();
        Generation g = with_axioms(false, true, c.designated, c.by_designation, c.axioms, *header);
        add_implied_lattice_laws(g, *header);
        EXPECT_EQ(g.axioms.size(), c.axioms.size());
        ASSERT_EQ(g.implied_lattice_laws.size(), c.distributive ? 1u : 0u) << c.axioms[1];
        if (c.distributive) {
            EXPECT_EQ(g.implied_lattice_laws[0].text, "p & (q v r) = (p & q) v (p & r)");
        }
    }
}

// Under -R (the fusion needs it), commutative and divisible (a & b =
// a o (a -> b), in any of its spellings) implies distributivity; either
// alone does not.
TEST(ImpliedLaws, CommutativeDivisibleResiduationMakesTheLatticeDistributive) {
    const std::string commutative = "p o q = q o p", associative = "(p o q) o r = p o (q o r)";
    const struct {
        bool by_designation;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {true, {commutative, associative, "p & q = p o (p -> q)"}, true},
        {false, {commutative, "b o (b -> a) = a & b"}, true},
        {true, {"p o q -> q o p", "(q -> p) o q = p & q"}, true},
        // Without -O the formula says p o q -> q o p is designated, not an order.
        {false, {"p o q -> q o p", "p & q = p o (p -> q)"}, false},
        {true, {associative, "p & q = p o (p -> q)"}, false},
        {true, {commutative, "p & q <= p o (p -> q)"}, false},
        {true, {commutative, "p & q = p o (q -> p)"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implied_law_count(true, false, DesignatedKind::top, c.by_designation, c.axioms),
                  c.distributive ? 1u : 0u)
            << c.axioms.back();
}

// Under -R a commutative, associative fusion with (p -> q) -> q = p v q
// implies distributivity; without either law of the fusion it does not.
TEST(ImpliedLaws, ResiduatedLatticesWithTheJoinOfLukasiewiczAreDistributive) {
    const std::string commutative = "p o q = q o p", associative = "(p o q) o r = p o (q o r)",
                      join = "(p -> q) -> q = p v q";
    const struct {
        bool by_designation;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {false, {commutative, associative, join}, true},
        {true, {"b o a -> a o b", "a o (b o c) -> (a o b) o c", "b v a = (a -> b) -> b"}, true},
        {true, {"q o p = p o q", "p o (q o r) = (p o q) o r", "(q -> p) -> p = p v q"}, true},
        // Without -O the formulas say only that something is designated.
        {false, {"p o q -> q o p", associative, join}, false},
        {false, {commutative, "(p o q) o r -> p o (q o r)", join}, false},
        {true, {associative, join}, false},
        {true, {commutative, join}, false},
        {true, {commutative, associative, "(p -> q) -> q = p & q"}, false},
        {true, {commutative, associative, "(p -> q) -> p = p v q"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implied_law_count(true, false, DesignatedKind::top, c.by_designation, c.axioms),
                  c.distributive ? 1u : 0u)
            << c.axioms[0] << ", " << c.axioms[1] << ", " << c.axioms.back();
}

// Under -R -O -d top a commutative fusion with prelinearity, in its three
// forms, implies distributivity; not without commutativity, nor without
// the top alone designated.
TEST(ImpliedLaws, PrelinearResiduatedLatticesAreDistributive) {
    const std::string commutative = "p o q = q o p";
    const struct {
        DesignatedKind designated;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {DesignatedKind::top, {commutative, "(p -> q) v (q -> p)"}, true},
        {DesignatedKind::top, {"b o a -> a o b", "(a -> b) v (b -> a) = b -> b"}, true},
        {DesignatedKind::top, {commutative, "q -> q = (p -> q) v (q -> p)"}, true},
        {DesignatedKind::top, {commutative, "((p -> q) -> r) -> (((q -> p) -> r) -> r)"}, true},
        {DesignatedKind::top, {"(p -> q) v (q -> p)"}, false},
        {DesignatedKind::filter, {commutative, "(p -> q) v (q -> p)"}, false},
        {DesignatedKind::top, {commutative, "(p -> q) v (p -> q)"}, false},
        {DesignatedKind::top, {commutative, "(p -> q) v (q -> p) = p -> q"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implied_law_count(true, false, c.designated, true, c.axioms),
                  c.distributive ? 1u : 0u)
            << c.axioms.back();
}

// Under -R a fusion equal to the meet implies distributivity; under -O the
// two formulas together do, one alone does not.
TEST(ImpliedLaws, AFusionThatIsTheMeetMakesTheLatticeDistributive) {
    const struct {
        bool by_designation;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {false, {"p o q = p & q"}, true},
        {false, {"b & a = a o b"}, true},
        {true, {"p & q -> p o q", "q o p -> p & q"}, true},
        {true, {"p & q -> p o q"}, false},
        {false, {"p & q -> p o q", "p o q -> p & q"}, false},
        {false, {"p o q = p v q"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            implied_law_count(true, false, DesignatedKind::filter, c.by_designation, c.axioms),
            c.distributive ? 1u : 0u)
            << c.axioms.back();
}

// Under -O -d top the axioms K, S and p -> (q -> p & q) imply
// distributivity, and so do K, S and contraposition; any two of them do
// not, nor does another designated set.
TEST(ImpliedLaws, IntuitionisticAndClassicalAxiomsMakeTheLatticeDistributive) {
    const std::string k = "p -> (q -> p)", s = "(p -> (q -> r)) -> ((p -> q) -> (p -> r))",
                      meet = "p -> (q -> p & q)";
    const struct {
        DesignatedKind designated;
        bool by_designation;
        std::vector<std::string> axioms;
        bool distributive;
    } cases[] = {
        {DesignatedKind::top, true, {k, s, meet}, true},
        {DesignatedKind::top,
         true,
         {"b -> (a -> b)", "(x -> (y -> z)) -> ((x -> y) -> (x -> z))", "b -> (a -> a & b)"},
         true},
        {DesignatedKind::top, true, {k, s}, false},
        {DesignatedKind::top, true, {s, meet}, false},
        {DesignatedKind::top, true, {k, meet}, false},
        {DesignatedKind::filter, true, {k, s, meet}, false},
        {DesignatedKind::top, false, {k, s, meet}, false},
        // Classical logic: K, S and contraposition.
        {DesignatedKind::top, true, {k, s, "(~p -> ~q) -> (q -> p)"}, true},
        {DesignatedKind::top, true, {k, "(~p -> ~q) -> (q -> p)"}, false},
        {DesignatedKind::filter, true, {k, s, "(~p -> ~q) -> (q -> p)"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implied_law_count(false, true, c.designated, c.by_designation, c.axioms),
                  c.distributive ? 1u : 0u)
            << c.axioms.back();
}

// Under -O an axiom A -> B of lattice terms is the law A <= B, unless every
// lattice satisfies it; not without -O, nor with any other operation.
TEST(ImpliedLaws, ImplicationsBetweenLatticeTermsAreLawsOfTheLattice) {
    const struct {
        bool by_designation;
        const char* axiom;
        const char* law; // "" for none
    } cases[] = {
        {true, "p & (q v r) -> (p & q) v (p & r)", "(x0 & (x1 v x2)) <= ((x0 & x1) v (x0 & x2))"},
        {true, "(p v q) & (p v r) -> p v (q & r)", "((x0 v x1) & (x0 v x2)) <= (x0 v (x1 & x2))"},
        {true, "a & (b v (a & c)) -> (a & b) v (a & c)",
         "(x0 & (x1 v (x0 & x2))) <= ((x0 & x1) v (x0 & x2))"},
        {true, "p & (q v r) -> (p & q) v r", "(x0 & (x1 v x2)) <= ((x0 & x1) v x2)"},
        {false, "p & (q v r) -> (p & q) v (p & r)", ""},
        // What every lattice satisfies, by each of Whitman's rules.
        {true, "p & q -> p", ""},
        {true, "q -> p v q", ""},
        {true, "(p & q) v (p & r) -> p & (q v r)", ""},
        {true, "p & (q & r) -> (p v s) & r", ""},
        {true, "(p & q) v r -> (q v r) & (p v r v s)", ""},
        {true, "p -> p", ""},
        // Not of the lattice alone.
        {true, "p & ~q -> p", ""},
        {true, "p -> (q -> p)", ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Matrix> header = mat_initial();
        Generation g =
            with_axioms(false, true, DesignatedKind::filter, c.by_designation, {c.axiom}, *header);
        add_implied_lattice_laws(g, *header);
        if (std::string(c.law).empty()) {
            EXPECT_TRUE(g.implied_lattice_laws.empty()) << c.axiom;
        } else {
            ASSERT_EQ(g.implied_lattice_laws.size(), 1u) << c.axiom;
            EXPECT_EQ(g.implied_lattice_laws[0].text, c.law);
        }
    }
}

// The walk cut by an implied law writes what the whole walk of lattices
// writes, matrix for matrix and in the same order: MV-algebras in two
// forms, hoops, MTL-algebras, Heyting algebras in two forms, Boolean
// algebras, and residuated lattices with the modular law as a formula.
TEST(ImpliedLaws, TheDistributiveCutWritesWhatTheWholeWalkWrites) {
    const std::vector<std::string> hoops = {"p o q = q o p", "(p o q) o r = p o (q o r)",
                                            "p & q = p o (p -> q)"};
    const std::vector<std::string> mv_residuated = {"p o q = q o p", "(p o q) o r = p o (q o r)",
                                                    "(p -> q) -> q = p v q"};
    const std::vector<std::string> heyting = {"p o q = p & q"};
    const std::vector<std::string> intuitionistic = {
        "p -> (q -> p)", "(p -> (q -> r)) -> ((p -> q) -> (p -> r))", "p -> (q -> p & q)"};
    const std::vector<std::string> modular = {"p o q = q o p", "(p o q) o r = p o (q o r)",
                                              "p & (q v (p & r)) -> (p & q) v (p & r)"};
    const std::vector<std::string> classical = {
        "p -> (q -> p)", "(p -> (q -> r)) -> ((p -> q) -> (p -> r))", "(~p -> ~q) -> (q -> p)"};
    const std::vector<std::string> mtl = {"p o q = q o p", "(p o q) o r = p o (q o r)",
                                          "(p -> q) v (q -> p) = q -> q"};
    const struct {
        const char* name;
        bool residuated, negation;
        const std::vector<std::string>& axioms;
    } classes[] = {
        {"MTL-algebras", true, false, mtl},
        {"Heyting algebras", true, false, heyting},
        {"intuitionistic matrices", false, false, intuitionistic},
        {"classical matrices", false, true, classical},
        {"modular integral commutative residuated lattices", true, false, modular},
        {"MV-algebras", false, true, lukasiewicz},
        {"MV-algebras as residuated lattices", true, false, mv_residuated},
        {"hoops", true, false, hoops},
    };
    for (const auto& c : classes) {
        std::unique_ptr<Matrix> header = mat_initial();
        const Generation whole =
            with_axioms(c.residuated, c.negation, DesignatedKind::top, true, c.axioms, *header);
        Generation cut = whole;
        add_implied_lattice_laws(cut, *header);
        ASSERT_EQ(cut.implied_lattice_laws.size(), 1u) << c.name;
        const std::vector<int> want = written(whole, *header);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(written(cut, *header), want) << c.name;
    }
}

} // namespace
