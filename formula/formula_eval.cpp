// Validity by enumerating every assignment, the last variable changing
// fastest. The nodes are sorted by the highest variable they depend on, so
// after a change of variable i only the nodes from level i on are evaluated
// again; the enumeration stops at the first falsifying assignment.
#include "formula/formula.h"

#include <vector>

namespace {

inline int eval_node(const Node& n, const int* value, const int* assignment, const Matrix& m) {
    switch (n.op) {
    case NodeOp::var:
        return assignment[n.var];
    case NodeOp::con0:
        return m.connull[n.con];
    case NodeOp::neg:
        return m.neg[value[n.a]];
    case NodeOp::box:
        return m.box[value[n.a]];
    case NodeOp::con1:
        return m.conmon[n.con][value[n.a]];
    case NodeOp::aro:
        return m.aro[value[n.a]][value[n.b]];
    case NodeOp::fus:
        return m.fus[value[n.a]][value[n.b]];
    case NodeOp::meet:
        return m.meet[value[n.a]][value[n.b]];
    case NodeOp::join:
        return m.join[value[n.a]][value[n.b]];
    case NodeOp::con2:
        return m.condy[n.con][value[n.a]][value[n.b]];
    }
    return 0;
}

} // namespace

int defined_in(const Formula& f, const Matrix& m) {
    if (f.uses_fus && m.fus_ok == 0) return 0;
    // Each lattice operation only where the formula uses it: a gap in the
    // meet does not concern a formula that joins only.
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if ((f.uses_join && !is_element(m, m.join[x][y])) ||
                (f.uses_meet && !is_element(m, m.meet[x][y])))
                return 0;
    return 1;
}

namespace {

const int* unary_table(const Node& n, const Matrix& m) {
    switch (n.op) {
    case NodeOp::neg:
        return m.neg;
    case NodeOp::box:
        return m.box;
    default:
        return m.conmon[n.con];
    }
}

const int (*binary_table(const Node& n, const Matrix& m))[MAXEL] {
    switch (n.op) {
    case NodeOp::aro:
        return m.aro;
    case NodeOp::fus:
        return m.fus;
    case NodeOp::meet:
        return m.meet;
    case NodeOp::join:
        return m.join;
    default:
        return m.condy[n.con];
    }
}

} // namespace

// The last variable runs over all elements at once. The nodes that depend on
// it hold one value per element, evaluated a table at a time. The nodes
// before them hold one value, evaluated again only when a variable they
// depend on changes.
int valid_in(const Formula& f, const Matrix& m, int* falsifying) {
    constexpr int MAXNODES = 512;
    const int nodes = static_cast<int>(f.nodes.size());
    std::vector<int> heap;
    int stack_scalar[MAXNODES];
    int stack_wide[MAXNODES * MAXEL];
    int* scalar = stack_scalar;
    int* wide = stack_wide;
    if (nodes > MAXNODES) {
        heap.resize(static_cast<std::size_t>(nodes) * (MAXEL + 1));
        scalar = heap.data();
        wide = heap.data() + nodes;
    }
    const int n = m.siz + 1;
    const int k = f.nvars;
    const Node* node = f.nodes.data();
    // Nodes from `split` on depend on the last variable.
    const int split = k == 0 ? nodes : f.level_start[static_cast<std::size_t>(k)];
    int assignment[3 * NOTEVALS + 1] = {};
    int from = 0;
    auto arg = [&](int a, int j) { return a < split ? scalar[a] : wide[a * MAXEL + j]; };
    for (;;) {
        for (int i = from; i < split; ++i) scalar[i] = eval_node(node[i], scalar, assignment, m);
        for (int i = split; i < nodes; ++i) {
            const Node& nd = node[i];
            int* out = wide + i * MAXEL;
            switch (nd.op) {
            case NodeOp::var:
                for (int j = 0; j < n; ++j) out[j] = j;
                break;
            case NodeOp::con0:
                for (int j = 0; j < n; ++j) out[j] = m.connull[nd.con];
                break;
            case NodeOp::neg:
            case NodeOp::box:
            case NodeOp::con1: {
                const int* t = unary_table(nd, m);
                for (int j = 0; j < n; ++j) out[j] = t[arg(nd.a, j)];
                break;
            }
            default: {
                const int(*t)[MAXEL] = binary_table(nd, m);
                if (nd.a >= split && nd.b >= split) {
                    const int* x = wide + nd.a * MAXEL;
                    const int* y = wide + nd.b * MAXEL;
                    for (int j = 0; j < n; ++j) out[j] = t[x[j]][y[j]];
                } else {
                    for (int j = 0; j < n; ++j) out[j] = t[arg(nd.a, j)][arg(nd.b, j)];
                }
            }
            }
        }
        int last = k == 0 ? 1 : n;
        for (int j = 0; j < last; ++j) {
            bool premises = true;
            for (int p : f.premises) premises = premises && m.des[arg(p, j)] != 0;
            const int c = arg(f.conclusion, j);
            const bool holds = f.claim == Claim::designated ? m.des[c] != 0
                               : f.claim == Claim::equal    ? arg(f.left, j) == c
                                                            : m.ord[arg(f.left, j)][c] != 0;
            if (premises && !holds) {
                if (falsifying != nullptr) {
                    for (int v = 0; v + 1 < k; ++v) falsifying[v] = assignment[v];
                    if (k > 0) falsifying[k - 1] = j;
                }
                return 0;
            }
        }
        int i = k - 2;
        while (i >= 0 && assignment[i] == m.siz) assignment[i--] = 0;
        if (i < 0) return 1;
        ++assignment[i];
        from = f.level_start[static_cast<std::size_t>(i + 1)];
    }
}
