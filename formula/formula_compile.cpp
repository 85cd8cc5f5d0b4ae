// The parser: prefix operators bind strongest, then fusion (o, *), meet (&),
// join (v, |), and implication (->, to the right). A connective of the header
// is written by its name: a nullary one as an atom, a unary one as name(A), a
// binary one as name(A, B). A variable is a lower-case letter other than v
// and o, with digits after it if wanted. A nullary connective spelt like a
// variable could be read as either, so a formula that names one is refused;
// a unary or binary one is never read as a variable, since its arguments
// follow it.
#include "formula/formula.h"

#include "reader/RM_input.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

constexpr int MAXDEPTH = 1000;

struct Parser {
    const std::string& s;
    const Matrix& h;
    Formula& f;
    const OperationSources& sources;
    std::vector<std::string> vars;
    std::size_t pos = 0;
    std::string error;
    int depth = 0; // nested formulas and prefix operators on the way here
    // Before the header is known: every operation may be there, and a name
    // that is no variable may be a connective of the stream.
    bool any_names = false;

    bool fail(std::size_t at, const std::string& what) {
        if (error.empty()) error = "column " + std::to_string(at + 1) + ": " + what;
        return false;
    }

    void skip() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    }

    static bool word_char(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }

    // The connective whose name is written at pos, longest first; -1 if none.
    int connective_at(std::size_t at, std::size_t& length) const {
        int best = -1;
        length = 0;
        for (int i = 0; i < h.ncon; ++i) {
            std::size_t n = std::strlen(h.conname[i]);
            if (n <= length || s.compare(at, n, h.conname[i]) != 0) continue;
            // A name made of word characters is a whole word, not a prefix.
            if (word_char(h.conname[i][0]) && at + n < s.size() && word_char(s[at + n])) continue;
            best = i;
            length = n;
        }
        return best;
    }

    bool is_variable(const std::string& w) const {
        if (w.empty() || w[0] < 'a' || w[0] > 'z' || w[0] == 'v' || w[0] == 'o') return false;
        return std::all_of(w.begin() + 1, w.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }

    bool peek(const char* token) {
        skip();
        std::size_t n = std::strlen(token);
        if (s.compare(pos, n, token) != 0) return false;
        std::size_t length;
        if (connective_at(pos, length) >= 0 && length >= n) return false; // a name wins
        // The letters v and o are operators only as words of their own.
        if (word_char(token[0]) && pos + n < s.size() && word_char(s[pos + n])) return false;
        return true;
    }

    bool take(const char* token) {
        if (!peek(token)) return false;
        pos += std::strlen(token);
        return true;
    }

    int add(Node n) {
        f.nodes.push_back(n);
        return static_cast<int>(f.nodes.size()) - 1;
    }

    bool need(bool flag, const char* op, const char* source, std::size_t at) {
        if (flag || any_names) return true;
        return fail(at, std::string(op) + " needs " + source);
    }

    int binary_node(NodeOp op, int a, int b, int con = 0) {
        Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        n.con = static_cast<std::uint8_t>(con);
        return add(n);
    }

    int formula() { return implication(); }

    // The parser descends once per nested formula, implication to the right
    // and prefix operator; bounding that keeps any input from exhausting the
    // stack.
    bool deeper() {
        if (++depth <= MAXDEPTH) return true;
        skip();
        return fail(pos, "the formula nests deeper than " + std::to_string(MAXDEPTH));
    }

    int implication() {
        if (!deeper()) return -1;
        int left = disjunction();
        int result = -1;
        if (left >= 0 && !take("->")) {
            result = left;
        } else if (left >= 0) {
            int right = implication();
            if (right >= 0) result = binary_node(NodeOp::aro, left, right);
        }
        --depth;
        return result;
    }

    int disjunction() {
        int left = conjunction();
        while (left >= 0) {
            skip();
            std::size_t at = pos;
            if (!take("v") && !take("|")) break;
            if (!need(has_lat(h), "join", sources.lattice, at)) return -1;
            f.uses_join = true;
            int right = conjunction();
            if (right < 0) return -1;
            left = binary_node(NodeOp::join, left, right);
        }
        return left;
    }

    int conjunction() {
        int left = fusion();
        while (left >= 0) {
            skip();
            std::size_t at = pos;
            if (!take("&")) break;
            if (!need(has_lat(h), "meet", sources.lattice, at)) return -1;
            f.uses_meet = true;
            int right = fusion();
            if (right < 0) return -1;
            left = binary_node(NodeOp::meet, left, right);
        }
        return left;
    }

    int fusion() {
        int left = prefix();
        while (left >= 0) {
            skip();
            std::size_t at = pos;
            if (!take("o") && !take("*")) break;
            if (!need(has_fus(h), "fusion", sources.fusion, at)) return -1;
            f.uses_fus = true;
            int right = prefix();
            if (right < 0) return -1;
            left = binary_node(NodeOp::fus, left, right);
        }
        return left;
    }

    int prefix() {
        skip();
        std::size_t at = pos;
        NodeOp op;
        if (take("~")) {
            if (!need(has_neg(h), "negation", sources.negation, at)) return -1;
            op = NodeOp::neg;
        } else if (take("!")) {
            if (!need(has_box(h), "necessity", sources.necessity, at)) return -1;
            op = NodeOp::box;
        } else {
            return atom();
        }
        if (!deeper()) return -1;
        int a = prefix();
        --depth;
        return a < 0 ? -1 : binary_node(op, a, -1);
    }

    int arguments(int con, std::size_t at) {
        int arity = h.conarity[con];
        if (!take("(")) return fail(pos, "expected '(' after " + printable(h.conname[con])), -1;
        int a = formula();
        if (a < 0) return -1;
        int b = -1;
        if (arity == 2) {
            if (!take(",")) return fail(pos, "expected ',' between the arguments"), -1;
            b = formula();
            if (b < 0) return -1;
        }
        if (!take(")")) return fail(pos, "expected ')'"), -1;
        (void)at;
        return binary_node(arity == 1 ? NodeOp::con1 : NodeOp::con2, a, b, con);
    }

    // The arguments of a connective that is not known yet, from its '('.
    int any_arguments() {
        take("(");
        for (;;) {
            if (formula() < 0) return -1;
            if (!take(",")) break;
        }
        if (!take(")")) return fail(pos, "expected ')'"), -1;
        Node n;
        n.op = NodeOp::con0;
        return add(n);
    }

    // The arguments of the '(' at pos, counted by its commas outside
    // parentheses within: the arity a name would need.
    int arity_at(std::size_t at) const {
        int depth_in = 0, commas = 0;
        for (std::size_t k = at; k < s.size(); ++k) {
            if (s[k] == '(') ++depth_in;
            if (s[k] == ')' && --depth_in == 0) break;
            if (s[k] == ',' && depth_in == 1) ++commas;
        }
        return commas + 1;
    }

    // What the stream (or the program, through `sources`) has of names.
    std::string names_hint(const std::string& name, int arity) const {
        if (sources.connective != nullptr)
            return " (" + std::string(sources.connective) + " " + name + "/" +
                   std::to_string(arity) + ")";
        if (h.ncon == 0) return " (the stream has no connectives)";
        std::string has = " (the stream has ";
        for (int i = 0; i < h.ncon; ++i)
            has +=
                (i > 0 ? ", " : "") + printable(h.conname[i]) + "/" + std::to_string(h.conarity[i]);
        return has + ")";
    }

    bool next_is(char c) {
        skip();
        return pos < s.size() && s[pos] == c;
    }

    int atom() {
        skip();
        std::size_t at = pos;
        if (pos >= s.size()) return fail(at, "a formula is missing"), -1;
        std::size_t length;
        int con = connective_at(pos, length);
        if (con >= 0) {
            if (h.conarity[con] == 0 && is_variable(h.conname[con]))
                return fail(at, "'" + printable(h.conname[con]) +
                                    "' is a constant of the header and a variable alike: "
                                    "rename the connective"),
                       -1;
            pos += length;
            if (h.conarity[con] == 0) {
                Node n;
                n.op = NodeOp::con0;
                n.con = static_cast<std::uint8_t>(con);
                return add(n);
            }
            return arguments(con, at);
        }
        if (take("(")) {
            int a = formula();
            if (a < 0) return -1;
            if (!take(")")) return fail(pos, "expected ')'"), -1;
            return a;
        }
        if (word_char(s[pos])) {
            std::size_t end = pos;
            while (end < s.size() && word_char(s[end])) ++end;
            std::string w = s.substr(pos, end - pos);
            pos = end;
            const bool applied = next_is('(');
            if (any_names && (applied || !is_variable(w))) {
                if (applied) return any_arguments();
                Node n;
                n.op = NodeOp::con0;
                return add(n);
            }
            if (applied || !is_variable(w))
                return fail(at, std::string(applied ? "unknown connective '" : "unknown name '") +
                                    printable(w) + "'" +
                                    names_hint(w, applied ? arity_at(pos) : 0)),
                       -1;
            auto it = std::find(vars.begin(), vars.end(), w);
            Node n;
            n.op = NodeOp::var;
            n.var = static_cast<std::uint8_t>(it - vars.begin());
            if (it == vars.end()) vars.push_back(w);
            return add(n);
        }
        // A connective of the stream may be named by other characters.
        if (any_names && std::strchr("()~!&|-<>=/,*", s[pos]) == nullptr) {
            while (pos < s.size() && !std::isspace(static_cast<unsigned char>(s[pos])) &&
                   std::strchr("()~!&|-<>=/,*", s[pos]) == nullptr)
                ++pos;
            if (next_is('(')) return any_arguments();
            Node n;
            n.op = NodeOp::con0;
            return add(n);
        }
        return fail(at, "unexpected '" + printable(std::string(1, s[pos])) + "'"), -1;
    }
};

// Sorts the nodes by the highest variable they depend on, keeping each after
// its arguments, so that a change of variable i re-evaluates a suffix only.
void order_by_level(Formula& f) {
    std::vector<Node>& nodes = f.nodes;
    for (Node& n : nodes) {
        n.level = n.op == NodeOp::var ? n.var : -1;
        if (n.a >= 0) n.level = std::max(n.level, nodes[static_cast<std::size_t>(n.a)].level);
        if (n.b >= 0) n.level = std::max(n.level, nodes[static_cast<std::size_t>(n.b)].level);
    }
    std::vector<int> order(nodes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return nodes[static_cast<std::size_t>(x)].level < nodes[static_cast<std::size_t>(y)].level;
    });
    std::vector<int> where(nodes.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        where[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    std::vector<Node> sorted;
    for (int k : order) {
        Node n = nodes[static_cast<std::size_t>(k)];
        if (n.a >= 0) n.a = where[static_cast<std::size_t>(n.a)];
        if (n.b >= 0) n.b = where[static_cast<std::size_t>(n.b)];
        sorted.push_back(n);
    }
    nodes = sorted;
    for (int& p : f.premises) p = where[static_cast<std::size_t>(p)];
    f.conclusion = where[static_cast<std::size_t>(f.conclusion)];
    if (f.left >= 0) f.left = where[static_cast<std::size_t>(f.left)];
    // level_start[i + 1]: the first node whose level is at least i.
    f.level_start.assign(static_cast<std::size_t>(f.nvars) + 2, static_cast<int>(nodes.size()));
    for (int l = f.nvars; l >= -1; --l) {
        int first = static_cast<int>(nodes.size());
        for (std::size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].level >= l) {
                first = static_cast<int>(k);
                break;
            }
        f.level_start[static_cast<std::size_t>(l + 1)] = first;
    }
}

} // namespace

namespace {

std::string compile_with(const std::string& text, const Matrix& header, Formula& f,
                         const OperationSources& sources, bool any_names) {
    f = Formula{};
    f.text = text;
    Parser p{text, header, f, sources, {}, 0, {}};
    p.any_names = any_names;
    std::vector<int> parts;
    for (;;) {
        int root = p.formula();
        if (root < 0) return p.error;
        parts.push_back(root);
        if (!p.take(",")) break;
    }
    if (p.take("/")) {
        f.premises = parts;
        f.conclusion = p.formula();
        if (f.conclusion < 0) return p.error;
    } else {
        if (parts.size() > 1)
            return "column " + std::to_string(p.pos + 1) + ": expected '/' after the premises";
        f.conclusion = parts[0];
    }
    // The conclusion may be an equation s = t or an inequality s <= t.
    const bool below = p.take("<=");
    if (below || p.take("=")) {
        f.claim = below ? Claim::below : Claim::equal;
        f.left = f.conclusion;
        f.conclusion = p.formula();
        if (f.conclusion < 0) return p.error;
        p.skip();
        if (p.pos < text.size() && (text[p.pos] == ',' || text[p.pos] == '/'))
            return "column " + std::to_string(p.pos + 1) +
                   ": an equation or inequality stands alone or as the conclusion of a rule";
    }
    p.skip();
    if (p.pos < text.size())
        return "column " + std::to_string(p.pos + 1) + ": unexpected '" +
               printable(std::string(1, text[p.pos])) + "'";
    if (p.vars.size() > NOTEVALS * 3)
        return "column 1: more than " + std::to_string(NOTEVALS * 3) + " variables";
    f.nvars = static_cast<int>(p.vars.size());
    order_by_level(f);
    return "";
}

} // namespace

std::string compile_formula(const std::string& text, const Matrix& header, Formula& f,
                            const OperationSources& sources) {
    return compile_with(text, header, f, sources, false);
}

std::string check_formula_syntax(const std::string& text) {
    std::unique_ptr<Matrix> header = mat_initial();
    header->ncon = 0;
    Formula f;
    return compile_with(text, *header, f, {}, true);
}

std::string compile_plain_formula(const std::string& text) {
    std::unique_ptr<Matrix> header = mat_initial();
    for (const HeaderFlag flag : {FLAG_NEG, FLAG_BOX, FLAG_FUS, FLAG_LAT})
        set_flag(*header, flag, true);
    header->ncon = 0;
    Formula f;
    return compile_with(text, *header, f, {}, false);
}
