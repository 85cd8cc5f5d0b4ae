// Which axioms matgen puts laws of the fusion in place of, and when it
// leaves them as they are.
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

} // namespace
