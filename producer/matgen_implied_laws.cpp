#include "producer/matgen_implied_laws.h"

#include <algorithm>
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
    case NodeOp::aro:
    case NodeOp::fus:
        out += '(';
        write_shape(f, n.a, names, named, out);
        out += n.op == NodeOp::aro ? "->" : "o";
        write_shape(f, n.b, names, named, out);
        out += ')';
        return;
    default:
        out += "?"; // an operation no template has
        return;
    }
}

std::string shape(const Formula& f) {
    if (f.conclusion < 0 || !f.premises.empty() || f.claim != Claim::designated) return {};
    std::vector<int> names(static_cast<std::size_t>(f.nvars), -1);
    std::string out;
    int named = 0;
    write_shape(f, f.conclusion, names, named, out);
    return out;
}

} // namespace

void add_implied_laws(Generation& g, const Matrix& header) {
    if (!g.residuated || !g.order_by_designation) return;
    auto compiled = [&](const char* text) {
        Formula f;
        const bool ok = compile_formula(text, header, f).empty();
        return ok ? f : Formula{};
    };
    const std::string exchange = shape(compiled("(p -> (q -> r)) -> (q -> (p -> r))"));
    const std::string into = shape(compiled("(q -> (r -> p)) -> ((q o r) -> p)"));
    const std::string back = shape(compiled("((q o r) -> p) -> (q -> (r -> p))"));
    if (exchange.empty() || into.empty() || back.empty()) return; // no fusion in the header
    auto find = [&](const std::string& wanted) {
        for (std::size_t k = 0; k < g.axioms.size(); ++k)
            if (shape(g.axioms[k]) == wanted) return static_cast<long>(k);
        return -1L;
    };
    const long a = find(into), b = find(back);
    const bool associative = a >= 0 && b >= 0;
    if (associative) {
        g.axioms[static_cast<std::size_t>(std::min(a, b))] = compiled("(p o q) o r = p o (q o r)");
        g.axioms.erase(g.axioms.begin() + std::max(a, b));
    }
    const long e = find(exchange);
    const bool unit = g.designated == DesignatedKind::filter || g.designated == DesignatedKind::top;
    if (e < 0 || !unit) return;
    if (associative)
        g.axioms[static_cast<std::size_t>(e)] = compiled("p o q = q o p");
    else
        g.axioms.push_back(compiled("p o q = q o p"));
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
