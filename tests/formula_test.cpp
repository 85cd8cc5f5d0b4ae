/*
 * Checks that formulas given as text are compiled against a matrix's header and evaluated
 * correctly, and that bad text yields the exact error with its column. Known logical laws are
 * tried on example files and hand-written streams. Random formulas are then built as trees,
 * printed by text_of for the compiler and evaluated directly by eval, so that two independent
 * routes must give the same verdict. For single formulas the falsifying assignment must agree as
 * well, which fixes the order in which assignments are tried.
 */
#include "formula/formula.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// A file that cannot be opened yields empty text rather than an error here.
std::vector<Matrix> example(const char* name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name);
    std::stringstream text;
    text << f.rdbuf();
    return read_all(text.str());
}

// Returns 1 if the formula holds under every assignment and 0 otherwise. The text must compile; a
// failure is reported with the text but does not stop the call. If falsifying is given, it
// receives one value per variable, in order of first appearance, and these are meaningful only
// when the result is 0.
int valid(const char* text, const Matrix& m, std::vector<int>* falsifying = nullptr) {
    Formula f;
    std::string error = compile_formula(text, m, f);
    EXPECT_EQ(error, "") << text;
    // Room for 32 variables; only the first f.nvars entries are copied out.
    int values[32] = {};
    int r = valid_in(f, m, values);
    if (falsifying != nullptr) falsifying->assign(values, values + f.nvars);
    return r;
}

TEST(Formulas, ClassicalTautologiesHoldInBooleanAlgebras) {
    std::vector<Matrix> ms = example("boolean.txt");
    ASSERT_EQ(ms.size(), 3u);
    for (const Matrix& m : ms)
        for (const char* t : {"((p -> q) -> p) -> p", "p v ~p", "p -> (q -> p)",
                              "(p -> (q -> r)) -> ((p -> q) -> (p -> r))", "(~p -> ~q) -> (q -> p)",
                              "~~p -> p", "(p & q) -> (q v r)", "p, p -> q / q"})
            EXPECT_EQ(valid(t, m), 1) << t << " in " << m.siz + 1 << " elements";
}

TEST(Formulas, LukasiewiczThreeValidatesKAndRefutesContraction) {
    std::vector<Matrix> ms = example("three-valued.txt");
    const Matrix& l3 = ms.at(1);
    EXPECT_EQ(valid("p -> (q -> p)", l3), 1);
    std::vector<int> falsifying;
    EXPECT_EQ(valid("(p -> (p -> q)) -> (p -> q)", l3, &falsifying), 0);
    // With p = 1 and q = 0, p -> q is 1 and p -> (p -> q) is 1 -> 1 = 2, so the whole is 2 -> 1 =
    // 1, which is not designated.
    EXPECT_EQ(falsifying, (std::vector<int>{1, 0}));
}

TEST(Formulas, GoedelChainsRefuteExcludedMiddleAndValidateK) {
    std::vector<Matrix> ms = example("goedel.txt");
    for (const Matrix& m : ms) {
        // The two-element chain is skipped because excluded middle holds there.
        if (m.siz < 2) continue;
        EXPECT_EQ(valid("p v ~p", m), 0) << m.siz + 1;
        EXPECT_EQ(valid("p -> (q -> p)", m), 1) << m.siz + 1;
    }
}

TEST(Formulas, ModusPonensHoldsExactlyWhereTheDesignatedSetIsClosedUnderIt) {
    // In the three-element Kleene chain with designated {1, 2}: p = 1, q = 0
    // designates p and 1 -> 0 = max(1, 0) = 1 but not q.
    std::string kleene = " 1 0 0 0 0 1 0\n 0\n 2\n 2 1 0\n 1 1 1 0 1 1 0 0 1\n";
    std::string aro = " 2 2 2 1 1 2 0 1 2\n -1 -1 -1 -1 -1\n";
    Matrix lp = read_all(kleene + " 0 1 1\n" + aro).at(0);
    Matrix k3 = read_all(kleene + " 0 0 1\n" + aro).at(0);
    EXPECT_EQ(valid("p, p -> q / q", lp), 0);
    // With only 2 designated, p must be 2, and 2 -> q is q, so the second premise already
    // designates the conclusion.
    EXPECT_EQ(valid("p, p -> q / q", k3), 1);
}

TEST(Formulas, BindingAndNames) {
    // A header with a nullary tt, a unary s and a binary b; "s" names the
    // connective, not a variable, since its argument follows it.
    std::string s = " 1 0 0 0 1 1 0\n 3 0 tt 1 s 2 b\n 1\n 1 0\n 1 1 0 1\n 0 1\n 1 1 0 1\n1\n 1 0\n"
                    " 0 0 0 1\n -1 -1 -1 -1 -1 -1 -1 -1\n";
    // The header line gives the number of connectives and then an arity and a name for each. Their
    // values follow the implication in the same order: tt is 1, s is 1 0 and b is 0 0 0 1.
    Matrix m = read_all(s).at(0);
    Formula f;
    EXPECT_EQ(compile_formula("b(p, tt) -> s(p)", m, f), "");
    // Only p counts as a variable; tt and s are resolved as connectives.
    EXPECT_EQ(f.nvars, 1);
    // A constant spelt like a variable could mean either: refused.
    std::string t = s;
    // Changes the name in the header alone; the values further down are found by position and stay
    // valid.
    t.replace(t.find(" tt "), 4, " t ");
    Matrix with_t = read_all(t).at(0);
    EXPECT_EQ(
        compile_formula("b(p, t) -> p", with_t, f),
        "column 6: 't' is a constant of the header and a variable alike: rename the connective");
    // Implication groups to the right; & binds tighter than v, o tighter than &.
    EXPECT_EQ(valid("(p -> q -> p) -> (p -> (q -> p))", m), 1);
    EXPECT_EQ(valid("(p v q & r) -> (p v (q & r))", m), 1);
    EXPECT_EQ(valid("(p & q o r) -> (p & (q o r))", m), 1);
    struct Bad {
        const char* text;
        const char* error;
    };
    // Columns count from 1, and an error at the end of the text points just past it: "p ->" has
    // four characters, so the missing formula is at column 5.
    for (const Bad& b :
         {Bad{"p ->", "column 5: a formula is missing"}, Bad{"(p -> q", "column 8: expected ')'"},
          Bad{"p q", "column 3: unexpected 'q'"},
          Bad{"x1y", "column 1: unknown name 'x1y' (the stream has tt/0, s/1, b/2)"},
          Bad{"f(p, q) -> p", "column 1: unknown connective 'f' (the stream has tt/0, s/1, b/2)"},
          Bad{"b(p)", "column 4: expected ',' between the arguments"},
          Bad{"s p", "column 3: expected '(' after s"},
          Bad{"!p", "column 1: necessity needs has_box, which the stream does not have"},
          Bad{"p # q", "column 3: unexpected '#'"},
          Bad{"p, q", "column 5: expected '/' after the premises"}})
        EXPECT_EQ(compile_formula(b.text, m, f), b.error) << b.text;
    // Before a header is known only the syntax is checked: a name that is no
    // variable may be a connective of the stream, and any operation may be
    // there.
    for (const Bad& b :
         {Bad{"f(p, g(q)) -> lukasiewicz", ""}, Bad{"!p o ~q", ""}, Bad{"\xce\x94(p) = p", ""},
          Bad{"p -> (q", "column 8: expected ')'"}, Bad{"p q", "column 3: unexpected 'q'"},
          Bad{"f(p", "column 4: expected ')'"}, Bad{"p ->", "column 5: a formula is missing"}})
        EXPECT_EQ(check_formula_syntax(b.text), b.error) << b.text;
    // With every flag clear, each optional operator is refused at its own column: 1 for the prefix
    // ~, 3 for the infix ones.
    Matrix plain =
        read_all(" 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1\n").at(0);
    EXPECT_EQ(compile_formula("~p", plain, f),
              "column 1: negation needs has_neg, which the stream does not have");
    EXPECT_EQ(compile_formula("p v q", plain, f),
              "column 3: join needs has_lat, which the stream does not have");
    EXPECT_EQ(compile_formula("p o q", plain, f),
              "column 3: fusion needs has_fus, which the stream does not have");
}

// Random formulas as trees, written fully parenthesised and evaluated by plain
// recursion over every assignment: the compiled, incremental evaluation must
// agree.
struct Tree {
    // The code also indexes the operator strings in write_text and is what uses searches for, so
    // all of them must change together.
    int op; // 0 var, 1 neg, 2 aro, 3 meet, 4 join, 5 fus, 6 box
    int var = 0;
    // Empty for a variable, one for negation and box, two for the other operators.
    std::vector<Tree> kids;
};

// Takes seed by reference and advances it, so successive calls continue one sequence. Depth falls
// by one at each level, and at 0 a variable is forced, which bounds the tree.
Tree random_tree(std::uint64_t& seed, const Matrix& m, int depth) {
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The unsigned product wraps modulo 2^64; the shift keeps the upper 31 bits, which fit a
        // non-negative int.
        return static_cast<int>(seed >> 33);
    };
    Tree t;
    if (depth == 0 || next() % 4 == 0) {
        t.op = 0;
        t.var = next() % 3;
        return t;
    }
    // Implication is always available. The others are offered only if the matrix has their flag,
    // since compiling the text would be refused otherwise.
    std::vector<int> ops = {2};
    if (has_neg(m)) ops.push_back(1);
    if (has_lat(m)) {
        ops.push_back(3);
        ops.push_back(4);
    }
    if (has_fus(m)) ops.push_back(5);
    if (has_box(m)) ops.push_back(6);
    t.op = ops[static_cast<std::size_t>(next()) % ops.size()];
    int arity = t.op == 1 || t.op == 6 ? 1 : 2;
    for (int k = 0; k < arity; ++k) t.kids.push_back(random_tree(seed, m, depth - 1));
    return t;
}

void write_text(const Tree& t, std::string& out) {
    static const char* names[] = {"p", "q", "r"};
    // Indexed by op from 2 to 5; the first two entries are placeholders, and box is written in its
    // own case.
    static const char* ops[] = {"", "", " -> ", " & ", " v ", " o "};
    switch (t.op) {
    case 0:
        out.append(names[t.var]);
        return;
    case 1:
    case 6:
        out.append(t.op == 1 ? "~(" : "!(");
        write_text(t.kids[0], out);
        out.append(")");
        return;
    default:
        // Every binary node gets its own parentheses, so the result does not depend on binding
        // strength or grouping.
        out.append("(");
        write_text(t.kids[0], out);
        out.append(ops[t.op]);
        write_text(t.kids[1], out);
        out.append(")");
    }
}

std::string text_of(const Tree& t) {
    std::string out;
    write_text(t, out);
    return out;
}

// Indexes the tables with the values of the subtrees unchecked. A missing join, meet or fusion is
// no element, so formulas that defined_in rejects must be skipped before calling this.
int eval(const Tree& t, const Matrix& m, const int* a) {
    switch (t.op) {
    case 0:
        return a[t.var];
    case 1:
        return m.neg[eval(t.kids[0], m, a)];
    case 6:
        return m.box[eval(t.kids[0], m, a)];
    case 2:
        return m.aro[eval(t.kids[0], m, a)][eval(t.kids[1], m, a)];
    case 3:
        return m.meet[eval(t.kids[0], m, a)][eval(t.kids[1], m, a)];
    case 4:
        return m.join[eval(t.kids[0], m, a)][eval(t.kids[1], m, a)];
    default:
        return m.fus[eval(t.kids[0], m, a)][eval(t.kids[1], m, a)];
    }
}

bool uses(const Tree& t, int op) {
    if (t.op == op) return true;
    for (const Tree& k : t.kids)
        if (uses(k, op)) return true;
    return false;
}

TEST(Formulas, CompiledEvaluationAgreesWithPlainRecursion) {
    int valid_count = 0, checked = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.max_siz = 4;
        o.max_matrices = 8;
        o.size_entries = 8;
        // Every combination of the flags; no connectives, whose names could
        // take the place of the operators.
        o.random_header = false;
        for (int k = 0; k < 7; ++k) o.flags[k] = static_cast<int>(seed >> (k % 4)) & 1;
        // Gives flag 6 its own bit, replacing the one it shared with flag 2 in the loop: seed 16
        // sets flag 6 alone.
        o.flags[6] = static_cast<int>(seed >> 4) & 1;
        for (const Matrix& m : read_all(generate_stream(o, nullptr))) {
            std::uint64_t s = seed * 977 + static_cast<std::uint64_t>(checked);
            for (int k = 0; k < 6; ++k) {
                Tree t = random_tree(s, m, 4);
                std::string text = text_of(t);
                Formula f;
                ASSERT_EQ(compile_formula(text, m, f), "") << text;
                // Only join, meet and fusion can have missing entries, so trees without them are
                // evaluated whatever defined_in says.
                if ((uses(t, 3) || uses(t, 4) || uses(t, 5)) && !defined_in(f, m)) continue;
                // Variables in order of first appearance, the last fastest.
                std::vector<int> order;
                // A std::function, because the lambda has to call itself. Visiting the left child
                // first makes the order match the text from left to right.
                std::function<void(const Tree&)> collect = [&](const Tree& u) {
                    if (u.op == 0 && std::find(order.begin(), order.end(), u.var) == order.end())
                        order.push_back(u.var);
                    for (const Tree& kid : u.kids) collect(kid);
                };
                collect(t);
                int expect = 1;
                std::vector<int> first;
                int total = 1;
                for (std::size_t v = 0; v < order.size(); ++v) total *= m.siz + 1;
                // Reads code as a number in base siz + 1 with the last variable as lowest digit.
                // With three elements and two variables, code 5 gives the values 1, 2. The loop
                // stops at the first failure, so first holds the earliest falsifying assignment.
                for (int code = 0; code < total && expect; ++code) {
                    int a[3] = {};
                    std::vector<int> values(order.size());
                    int rest = code;
                    for (int v = static_cast<int>(order.size()) - 1; v >= 0; --v) {
                        values[static_cast<std::size_t>(v)] = rest % (m.siz + 1);
                        rest /= m.siz + 1;
                        // values follows the order of appearance, while a is indexed by the tree's
                        // own variable number, as eval expects.
                        a[order[static_cast<std::size_t>(v)]] = values[static_cast<std::size_t>(v)];
                    }
                    if (m.des[eval(t, m, a)] == 0) {
                        expect = 0;
                        first = values;
                    }
                }
                int got[32] = {};
                ASSERT_EQ(valid_in(f, m, got), expect) << text;
                if (!expect) {
                    // Comparing whole vectors also checks that the compiler counted as many
                    // variables as the tree uses.
                    ASSERT_EQ(std::vector<int>(got, got + f.nvars), first) << text;
                }
                valid_count += expect;
                ++checked;
            }
        }
    }
    // Guards against a vacuous pass: enough formulas must be evaluated, with at least some valid
    // and some refuted.
    EXPECT_GT(checked, 500);
    EXPECT_GT(valid_count, 20);
    EXPECT_LT(valid_count, checked - 20);
}

} // namespace

// Equations and inequalities against plain recursion over every assignment:
// s = t holds when both sides agree, s <= t when the left lies below.
TEST(Formulas, EquationsAgreeWithPlainRecursion) {
    int checked = 0, held = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.max_siz = 3;
        o.max_matrices = 6;
        o.size_entries = 6;
        o.random_header = false;
        for (int k = 0; k < 7; ++k) o.flags[k] = static_cast<int>(seed >> (k % 4)) & 1;
        for (const Matrix& m : read_all(generate_stream(o, nullptr))) {
            std::uint64_t s = seed * 991 + static_cast<std::uint64_t>(checked);
            for (int k = 0; k < 4; ++k) {
                const Tree left = random_tree(s, m, 3), right = random_tree(s, m, 3);
                for (const char* claim : {" = ", " <= "}) {
                    const std::string text = text_of(left) + claim + text_of(right);
                    Formula f;
                    ASSERT_EQ(compile_formula(text, m, f), "") << text;
                    if (!defined_in(f, m)) continue;
                    int expect = 1;
                    const int n = m.siz + 1;
                    // Runs over all three variables even if the trees use fewer; the repeats do no
                    // harm because only the verdict is compared. With n = 3, code 7 gives 1, 2, 0.
                    for (int code = 0; code < n * n * n && expect; ++code) {
                        int a[3] = {code % n, code / n % n, code / (n * n)};
                        const int x = eval(left, m, a), y = eval(right, m, a);
                        // The second character tells the claims apart, being '=' in " = " and '<'
                        // in " <= ". The designated set plays no part in either.
                        expect = claim[1] == '=' ? x == y : m.ord[x][y] != 0;
                    }
                    // No array is passed here, since the falsifying assignment is not compared.
                    ASSERT_EQ(valid_in(f, m, nullptr), expect) << text;
                    held += expect;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_GT(held, 10);
    EXPECT_LT(held, checked - 10);
}
