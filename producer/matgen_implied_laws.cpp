#include "producer/matgen_implied_laws.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The formula's tree written out with its variables renamed in the order
// they appear: equal for two formulas exactly when they are one up to the
// names of their variables.
void write_shape(const Formula& f, int node, std::vector<int>& names, int& named,
                 std::string& out) {
    const Node& n = f.nodes[static_cast<std::size_t>(node)];
    switch (n.op) {
    case NodeOp::var: {
        if (names[n.var] < 0) names[n.var] = named++;
        out += 'x' + std::to_string(names[n.var]);
        return;
    }
    case NodeOp::neg:
        out += '~';
        write_shape(f, n.a, names, named, out);
        return;
    case NodeOp::aro:
    case NodeOp::fus:
    case NodeOp::meet:
    case NodeOp::join:
        out += '(';
        write_shape(f, n.a, names, named, out);
        out += n.op == NodeOp::aro    ? "->"
               : n.op == NodeOp::fus  ? "o"
               : n.op == NodeOp::meet ? "&"
                                      : "v";
        write_shape(f, n.b, names, named, out);
        out += ')';
        return;
    default:
        out += "?"; // an operation no template has
        return;
    }
}

// A formula's shape, or an equation's (its left side, "=", its right side).
// Empty for a rule or an inequality.
std::string shape(const Formula& f) {
    if (f.conclusion < 0 || !f.premises.empty() || f.claim == Claim::below) return {};
    std::vector<int> names(static_cast<std::size_t>(f.nvars), -1);
    std::string out;
    int named = 0;
    if (f.claim == Claim::equal) {
        write_shape(f, f.left, names, named, out);
        out += '=';
    }
    write_shape(f, f.conclusion, names, named, out);
    return out;
}

// The compiled formula, or an empty one where the header lacks what it uses.
Formula compiled(const char* text, const Matrix& header) {
    Formula f;
    const bool ok = compile_formula(text, header, f).empty();
    return ok ? f : Formula{};
}

bool has_axiom_of_shape(const Generation& g, const std::string& wanted) {
    if (wanted.empty()) return false;
    for (const Formula& f : g.axioms)
        if (shape(f) == wanted) return true;
    return false;
}

// Whether an axiom has the shape of one of the texts.
bool has_axiom_like(const Generation& g, const Matrix& header,
                    std::initializer_list<const char*> texts) {
    for (const char* text : texts)
        if (has_axiom_of_shape(g, shape(compiled(text, header)))) return true;
    return false;
}

Formula distributivity(const Matrix& header) {
    return compiled("p & (q v r) = (p & q) v (p & r)", header);
}

} // namespace

void add_implied_laws(Generation& g, const Matrix& header) {
    if (!g.residuated || !g.order_by_designation) return;
    const std::string exchange = shape(compiled("(p -> (q -> r)) -> (q -> (p -> r))", header));
    const std::string into = shape(compiled("(q -> (r -> p)) -> ((q o r) -> p)", header));
    const std::string back = shape(compiled("((q o r) -> p) -> (q -> (r -> p))", header));
    if (exchange.empty() || into.empty() || back.empty()) return; // no fusion in the header
    auto find = [&](const std::string& wanted) {
        for (std::size_t k = 0; k < g.axioms.size(); ++k)
            if (shape(g.axioms[k]) == wanted) return static_cast<long>(k);
        return -1L;
    };
    const long a = find(into), b = find(back);
    const bool associative = a >= 0 && b >= 0;
    if (associative) {
        g.axioms[static_cast<std::size_t>(std::min(a, b))] =
            compiled("(p o q) o r = p o (q o r)", header);
        g.axioms.erase(g.axioms.begin() + std::max(a, b));
    }
    const long e = find(exchange);
    const bool unit = g.designated == DesignatedKind::filter || g.designated == DesignatedKind::top;
    if (e < 0 || !unit) return;
    if (associative)
        g.axioms[static_cast<std::size_t>(e)] = compiled("p o q = q o p", header);
    else
        g.axioms.push_back(compiled("p o q = q o p", header));
}

namespace {

// Why the four axioms make the lattice distributive. Write 1 for the top.
// With -O and the top alone designated, x <= y exactly when x -> y = 1, and
// an axiom says its formula is 1 under every assignment.
// - 1 -> x = x: the first axiom gives x <= 1 -> x. The third with q = 1
//   gives (x -> 1) -> 1 <= (1 -> x) -> x, and (x -> 1) -> 1 = 1 -> 1 = 1,
//   so 1 -> x <= x.
// - So the axioms hold as equations: 1 -> x = x,
//   (x -> y) -> ((y -> z) -> (x -> z)) = 1, (x -> y) -> y = (y -> x) -> x
//   (the third and its mirror), (~x -> ~y) -> (y -> x) = 1. These are the
//   axioms of Wajsberg algebras, which are MV-algebras under x + y =
//   ~x -> y (Font, Rodriguez and Torrens, 1984).
// - The order of the MV-algebra (x <= y when ~x + y = 1, that is
//   ~~x -> y = 1, and ~~x = x there) is the order x -> y = 1, the matrix's.
//   The order of an MV-algebra is a distributive lattice (Chang, 1958).
bool lukasiewicz_axioms(const Generation& g, const Matrix& header) {
    if (!g.order_by_designation || g.designated != DesignatedKind::top) return false;
    for (const char* axiom : {"p -> (q -> p)", "(p -> q) -> ((q -> r) -> (p -> r))",
                              "((p -> q) -> q) -> ((q -> p) -> p)", "(~p -> ~q) -> (q -> p)"})
        if (!has_axiom_of_shape(g, shape(compiled(axiom, header)))) return false;
    return true;
}

// Why a commutative divisible residuated lattice is distributive. Under -R,
// a o b <= c exactly when a <= b -> c, so (-) o b keeps joins and is
// monotone; with commutativity so is a o (-), and
// (y v z) -> x = (y -> x) & (z -> x). Divisibility, a & b = a o (a -> b),
// then gives, with w = (y v z) -> x:
//   x & (y v z) = (y v z) o w = (y o w) v (z o w)
//               <= (y o (y -> x)) v (z o (z -> x)) = (x & y) v (x & z),
// and the converse holds in every lattice.
bool commutative_divisible(const Generation& g, const Matrix& header) {
    if (!g.residuated) return false;
    const bool commutative =
        has_axiom_like(g, header, {"p o q = q o p"}) ||
        (g.order_by_designation && has_axiom_like(g, header, {"p o q -> q o p"}));
    return commutative &&
           has_axiom_like(g, header,
                          {"p & q = p o (p -> q)", "p & q = (p -> q) o p", "q & p = p o (p -> q)",
                           "q & p = (p -> q) o p", "p o (p -> q) = p & q", "(p -> q) o p = p & q",
                           "p o (p -> q) = q & p", "(p -> q) o p = q & p"});
}

// Why a commutative associative residuated lattice with
// (x -> y) -> y = x v y is distributive. Write 0 for the bottom (the
// lattices are finite) and ~x for x -> 0.
// - ~~x = (x -> 0) -> 0 = x v 0 = x: the negation is an involution.
// - With associativity, x -> (z -> 0) = (x o z) -> 0 (w o x <= z -> 0 exactly
//   when (w o x) o z <= 0), so x -> ~z = ~(x o z), and
//   x -> y = x -> ~~y = ~(x o ~y).
// - Let x + y = ~x -> y = ~(~x o ~y). It is associative and commutative as
//   o is; x + 0 = ~~x = x; x + ~0 = ~0, since every w o 0 = 0, so
//   ~0 = 0 -> 0 is the top and ~x -> top = top. And
//   ~(~x + y) + y = (~~x -> y) -> y = (x -> y) -> y = x v y, the same with
//   x and y exchanged. These are Chang's axioms: an MV-algebra (Chang, 1958).
// - There x o y = ~(~x + ~y), so the top ~0 is the unit of the fusion, and
//   the MV order (~x + y = ~0, that is x -> y = top, that is top o x <= y)
//   is x <= y, the matrix's. The order of an MV-algebra is distributive.
bool residuated_mv_axioms(const Generation& g, const Matrix& header) {
    if (!g.residuated) return false;
    const bool commutative =
        has_axiom_like(g, header, {"p o q = q o p"}) ||
        (g.order_by_designation && has_axiom_like(g, header, {"p o q -> q o p"}));
    // Under -O, one direction of associativity with commutativity gives the
    // other: x o (y o z) = (z o y) o x <= z o (y o x) = (x o y) o z.
    const bool associative =
        has_axiom_like(g, header, {"(p o q) o r = p o (q o r)", "p o (q o r) = (p o q) o r"}) ||
        (g.order_by_designation &&
         has_axiom_like(g, header, {"(p o q) o r -> p o (q o r)", "p o (q o r) -> (p o q) o r"}));
    return commutative && associative &&
           has_axiom_like(g, header,
                          {"(p -> q) -> q = p v q", "(p -> q) -> q = q v p",
                           "p v q = (p -> q) -> q", "q v p = (p -> q) -> q"});
}

// Why a commutative prelinear residuated lattice with the top alone
// designated is distributive. Under -O, a <= b exactly when a -> b = top,
// that is top o a <= b; so top o a = a, and with commutativity a o top = a.
// The fusion is then monotone in both arguments and keeps joins in both.
// Prelinearity, (y -> z) v (z -> y) = top, gives for u = x & (y v z):
//   u = top o u = ((y -> z) o u) v ((z -> y) o u).
// Here (y -> z) o u <= top o u = u <= x, and
//   (y -> z) o u <= (y -> z) o (y v z) = ((y -> z) o y) v ((y -> z) o z)
//                <= z v (top o z) = z,
// so (y -> z) o u <= x & z; likewise (z -> y) o u <= x & y. So
// u <= (x & y) v (x & z), and the converse holds in every lattice.
// The Hilbert form ((p -> q) -> r) -> (((q -> p) -> r) -> r) says
// prelinearity too: with r = (x -> y) v (y -> x) both (x -> y) -> r and
// (y -> x) -> r are the top, so top <= top -> r = r (w <= top -> r exactly
// when w o top = w <= r).
bool prelinear_residuated(const Generation& g, const Matrix& header) {
    if (!g.residuated || !g.order_by_designation || g.designated != DesignatedKind::top)
        return false;
    return has_axiom_like(g, header, {"p o q = q o p", "p o q -> q o p"}) &&
           has_axiom_like(g, header,
                          {"(p -> q) v (q -> p)", "(p -> q) v (q -> p) = p -> p",
                           "(p -> q) v (q -> p) = q -> q", "p -> p = (p -> q) v (q -> p)",
                           "q -> q = (p -> q) v (q -> p)",
                           "((p -> q) -> r) -> (((q -> p) -> r) -> r)"});
}

// Why a residuated lattice whose fusion is its meet (a Heyting algebra) is
// distributive. Under -R, (-) o x keeps joins, as the lower adjoint of
// x -> (-); so (y v z) & x = (y & x) v (z & x). Under -O the two formulas
// p & q -> p o q and p o q -> p & q say the same equation.
bool fusion_is_meet(const Generation& g, const Matrix& header) {
    if (!g.residuated) return false;
    if (has_axiom_like(g, header,
                       {"p o q = p & q", "p o q = q & p", "p & q = p o q", "p & q = q o p"}))
        return true;
    return g.order_by_designation &&
           has_axiom_like(g, header, {"p o q -> p & q", "p o q -> q & p"}) &&
           has_axiom_like(g, header, {"p & q -> p o q", "p & q -> q o p"});
}

// Why three axioms of intuitionistic logic make the implication the
// relative pseudocomplement of the lattice, so a Heyting algebra, whose
// lattice is distributive. Under -O with the top 1 alone designated,
// a <= b exactly when a -> b = 1, and 1 <= c only where c = 1. The axioms
// are K, x <= y -> x; S, x -> (y -> z) <= (x -> y) -> (x -> z); and
// x <= y -> (x & y).
// - Every a -> 1 = 1. So where y <= z, S with a -> (y -> z) = a -> 1 = 1
//   gives a -> y <= a -> z: the implication is monotone on its right.
// - 1 -> x = x: K gives x <= 1 -> x. S with (1 -> x, 1, x) gives
//   1 <= ((1 -> x) -> 1) -> ((1 -> x) -> x) = 1 -> ((1 -> x) -> x), so that
//   is 1, so 1 <= (1 -> x) -> x, which is 1: 1 -> x <= x.
// - x & y <= z gives x <= y -> (x & y) <= y -> z.
// - x <= y -> z gives, for a = x & y, a -> (y -> z) = 1, so by S
//   1 <= (a -> y) -> (a -> z) = 1 -> (a -> z) = a -> z: a <= z.
bool intuitionistic_axioms(const Generation& g, const Matrix& header) {
    if (!g.order_by_designation || g.designated != DesignatedKind::top) return false;
    return has_axiom_like(g, header, {"p -> (q -> p)"}) &&
           has_axiom_like(g, header, {"(p -> (q -> r)) -> ((p -> q) -> (p -> r))"}) &&
           has_axiom_like(g, header, {"p -> (q -> p & q)", "p -> (q -> q & p)"});
}

// Why K, S and contraposition make every matrix a Boolean algebra. They are
// an axiom system of classical logic in -> and ~ with modus ponens
// (Lukasiewicz, 1929). Under -O with the top 1 alone designated, modus
// ponens keeps 1 (1 -> b = 1 gives 1 <= b), so every classical tautology
// is 1 under every assignment. Where x -> y = y -> x = 1, x = y (the order
// is antisymmetric); so the matrix's -> and ~ make a Boolean algebra whose
// order is x -> y = 1 (Rasiowa, 1974), the matrix's order. A Boolean
// lattice is distributive.
bool classical_axioms(const Generation& g, const Matrix& header) {
    if (!g.order_by_designation || g.designated != DesignatedKind::top) return false;
    return has_axiom_like(g, header, {"p -> (q -> p)"}) &&
           has_axiom_like(g, header, {"(p -> (q -> r)) -> ((p -> q) -> (p -> r))"}) &&
           has_axiom_like(g, header, {"(~p -> ~q) -> (q -> p)"});
}

// A term of variables, meets and joins, written out (variable k as xk), or
// empty where the term has any other operation.
std::string lattice_term(const Formula& f, int node) {
    const Node& n = f.nodes[static_cast<std::size_t>(node)];
    if (n.op == NodeOp::var) {
        std::string out = "x";
        out += std::to_string(n.var);
        return out;
    }
    if (n.op != NodeOp::meet && n.op != NodeOp::join) return {};
    const std::string a = lattice_term(f, n.a), b = lattice_term(f, n.b);
    if (a.empty() || b.empty()) return {};
    std::string out = "(";
    out += a;
    out += n.op == NodeOp::meet ? " & " : " v ";
    out += b;
    out += ')';
    return out;
}

// Whether s <= t holds in every lattice, for terms of variables, meets and
// joins (Whitman's test of the free lattice).
bool below_in_every_lattice(const Formula& f, int s, int t) {
    const Node& a = f.nodes[static_cast<std::size_t>(s)];
    const Node& b = f.nodes[static_cast<std::size_t>(t)];
    if (a.op == NodeOp::join)
        return below_in_every_lattice(f, a.a, t) && below_in_every_lattice(f, a.b, t);
    if (b.op == NodeOp::meet)
        return below_in_every_lattice(f, s, b.a) && below_in_every_lattice(f, s, b.b);
    if (a.op == NodeOp::var && b.op == NodeOp::var) return a.var == b.var;
    if (a.op == NodeOp::meet &&
        (below_in_every_lattice(f, a.a, t) || below_in_every_lattice(f, a.b, t)))
        return true;
    return b.op == NodeOp::join &&
           (below_in_every_lattice(f, s, b.a) || below_in_every_lattice(f, s, b.b));
}

// Under -O, an axiom A -> B whose sides are terms of the lattice says
// A <= B in every matrix: a <= b exactly when a -> b is designated. The
// inequality is a law of the lattice, which the walk can cut by, unless
// every lattice satisfies it (p & q -> p): then it would cut nothing.
void add_lattice_inequalities(Generation& g, const Matrix& header) {
    if (!g.order_by_designation) return;
    std::vector<Formula> found;
    for (const Formula& f : g.axioms) {
        if (!f.premises.empty() || f.claim != Claim::designated || f.conclusion < 0) continue;
        const Node& root = f.nodes[static_cast<std::size_t>(f.conclusion)];
        if (root.op != NodeOp::aro) continue;
        const std::string a = lattice_term(f, root.a), b = lattice_term(f, root.b);
        if (a.empty() || b.empty() || below_in_every_lattice(f, root.a, root.b)) continue;
        std::string text = a;
        text += " <= ";
        text += b;
        Formula law = compiled(text.c_str(), header);
        if (law.conclusion >= 0) found.push_back(law);
    }
    for (Formula& law : found) g.implied_lattice_laws.push_back(std::move(law));
}

} // namespace

void add_implied_lattice_laws(Generation& g, const Matrix& header) {
    add_lattice_inequalities(g, header);
    if (lukasiewicz_axioms(g, header) || commutative_divisible(g, header) ||
        residuated_mv_axioms(g, header) || prelinear_residuated(g, header) ||
        fusion_is_meet(g, header) || intuitionistic_axioms(g, header) ||
        classical_axioms(g, header))
        g.implied_lattice_laws.push_back(distributivity(header));
}

namespace {

// Whether the formula is the equation ~~p = p or p = ~~p.
bool is_double_negation_law(const Formula& f) {
    if (!f.premises.empty() || f.claim != Claim::equal || f.nvars != 1) return false;
    auto node = [&](int k) -> const Node& { return f.nodes[static_cast<std::size_t>(k)]; };
    auto double_negation = [&](int k) {
        return node(k).op == NodeOp::neg && node(node(k).a).op == NodeOp::neg &&
               node(node(node(k).a).a).op == NodeOp::var;
    };
    const int l = f.left, r = f.conclusion;
    return (double_negation(l) && node(r).op == NodeOp::var) ||
           (double_negation(r) && node(l).op == NodeOp::var);
}

} // namespace

void narrow_negations_by_axioms(Generation& g) {
    if (g.negations != NegationKind::reversing) return;
    for (const Formula& f : g.axioms)
        if (is_double_negation_law(f)) g.negations = NegationKind::involution;
}
