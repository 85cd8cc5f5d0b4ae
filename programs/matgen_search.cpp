// Why no two matrices written are isomorphic, and every class is written:
// an isomorphism between two matrices over orders of the list is an
// isomorphism of their orders, and the list holds one order of each class,
// so the orders are one order O and the isomorphism is an automorphism g of
// O. A negation is written only when it is the least, in the order of its
// table, of its conjugates g n g^-1 under the automorphisms of O; a
// designated set only when it is the least of its images under the
// automorphisms of (O, n); an implication only when its table is the least
// of its images under the automorphisms of (O, n, D). So two matrices
// written over one order that g carries onto each other have equal tables
// level by level: they are one matrix. And every matrix over O is carried by
// some automorphism onto one whose tables are least at every level, which
// is written when it satisfies what was asked, as isomorphic matrices
// satisfy the same formulas.
//
// The implication is searched cell by cell, row by row. After each cell the
// instances of the axioms (an axiom with its variables given elements) that
// were still open are evaluated again on the cells set so far: one that
// reads a cell not yet set stays open, one that is complete and designated
// is done for the whole subtree, and one that is complete and not
// designated cuts the branch. The fusion reads a whole row of the
// implication, so an instance that reads it waits for the row.
#include "matgen_search.h"

#include "RM_derived.h"

#include <memory>
#include <utility>

#include <algorithm>

namespace {

constexpr std::uint32_t bit(int e) {
    return 1u << e;
}

bool below(const Order& o, int x, int y) {
    return (o.above[x] >> y & 1u) != 0;
}

int top_of(const Order& o) {
    for (int x = 0; x < o.n; ++x)
        if (o.above[x] == bit(x)) {
            bool top = true;
            for (int y = 0; y < o.n && top; ++y) top = below(o, y, x);
            if (top) return x;
        }
    return -1;
}

Perm identity(int n) {
    Perm p{};
    for (int x = 0; x < n; ++x) p[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x);
    return p;
}

// Whether table a (n entries) is below table b in the order of tables.
bool table_less(const int* a, const int* b, int n) {
    for (int x = 0; x < n; ++x)
        if (a[x] != b[x]) return a[x] < b[x];
    return false;
}

// The stabiliser in `group` of what `keeps` says is kept.
template <typename Keeps>
std::vector<Perm> stabiliser(const std::vector<Perm>& group, Keeps&& keeps) {
    std::vector<Perm> out;
    for (const Perm& g : group)
        if (keeps(g)) out.push_back(g);
    return out;
}

// Negations of the kind, each the least of its conjugates.
std::vector<std::vector<int>> negations(const Order& o, NegationKind kind,
                                        const std::vector<Perm>& group) {
    std::vector<std::vector<int>> out;
    if (kind == NegationKind::none) {
        out.push_back(std::vector<int>(static_cast<std::size_t>(o.n), 0));
        return out;
    }
    const int n = o.n;
    std::vector<int> v(static_cast<std::size_t>(n), -1);
    auto fits = [&](int x) {
        const int vx = v[static_cast<std::size_t>(x)];
        for (int y = 0; y < x; ++y) {
            const int vy = v[static_cast<std::size_t>(y)];
            if (below(o, x, y) && !below(o, vy, vx)) return false;
            if (below(o, y, x) && !below(o, vx, vy)) return false;
        }
        // An involution pairs x with vx: an earlier element sent to x must
        // be vx, and an earlier vx must be sent back to x.
        if (kind == NegationKind::involution) {
            if (vx <= x && v[static_cast<std::size_t>(vx)] != x) return false;
            for (int y = 0; y < x; ++y)
                if (v[static_cast<std::size_t>(y)] == x && vx != y) return false;
        }
        return true;
    };
    auto least = [&]() {
        std::vector<int> conjugate(static_cast<std::size_t>(n));
        for (const Perm& g : group) {
            for (int x = 0; x < n; ++x)
                conjugate[g[static_cast<std::size_t>(x)]] =
                    g[static_cast<std::size_t>(v[static_cast<std::size_t>(x)])];
            if (table_less(conjugate.data(), v.data(), n)) return false;
        }
        return true;
    };
    auto step = [&](auto& self, int x) -> void {
        if (x == n) {
            if (least()) out.push_back(v);
            return;
        }
        for (int c = 0; c < n; ++c) {
            v[static_cast<std::size_t>(x)] = c;
            if (fits(x)) self(self, x + 1);
        }
        v[static_cast<std::size_t>(x)] = -1;
    };
    step(step, 0);
    return out;
}

// Designated sets of the kind, each the least of its images (as a table of
// 0 and 1, element 0 first).
std::vector<std::uint32_t> designated_sets(const Order& o, DesignatedKind kind,
                                           const std::vector<Perm>& group) {
    const int n = o.n;
    std::vector<std::uint32_t> candidates;
    const std::uint32_t all = (1u << n) - 1;
    auto is_upset = [&](std::uint32_t d) {
        for (std::uint32_t s = d; s != 0; s &= s - 1)
            if ((o.above[__builtin_ctz(s)] & ~d) != 0) return false;
        return true;
    };
    switch (kind) {
    case DesignatedKind::filter:
        for (int a = 0; a < n; ++a) candidates.push_back(o.above[a]);
        break;
    case DesignatedKind::upset:
        for (std::uint32_t d = 1; d <= all; ++d)
            if (is_upset(d)) candidates.push_back(d);
        break;
    case DesignatedKind::top:
        if (top_of(o) >= 0) candidates.push_back(bit(top_of(o)));
        break;
    case DesignatedKind::any:
        for (std::uint32_t d = 1; d <= all; ++d) candidates.push_back(d);
        break;
    }
    auto table = [&](std::uint32_t d, int* t) {
        for (int x = 0; x < n; ++x) t[x] = static_cast<int>(d >> x & 1u);
    };
    std::vector<std::uint32_t> out;
    for (std::uint32_t d : candidates) {
        int t[MAXEL], image[MAXEL];
        table(d, t);
        bool least = true;
        for (const Perm& g : group) {
            std::uint32_t gd = 0;
            for (std::uint32_t s = d; s != 0; s &= s - 1)
                gd |= bit(g[static_cast<std::size_t>(__builtin_ctz(s))]);
            table(gd, image);
            if (table_less(image, t, n)) {
                least = false;
                break;
            }
        }
        if (least && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    return out;
}

// The search for implications over one (order, negation, designated set).
struct ImplicationSearch {
    const Generation& g;
    const Order& o;
    Matrix& m; // order, negation, designated set and the derived tables set
    std::vector<Perm> group;
    const std::function<void(Matrix&)>& emit;
    int n = 0;
    bool rows_residuated = false; // -R or an axiom that reads the fusion
    int top = -1;                 // the top element, if there is one
    int fus[MAXEL][MAXEL] = {};   // of the rows completed so far
    // An instance is numbered by its axiom (in the bits from 40 up) and its
    // assignment (the variables as digits in base n). The open instances are
    // kept by the cell each waits for: the first cell it read that was not
    // set (for the fusion, the last cell of its row). Cells are set in
    // order, so nothing about an instance changes before its cell is; when
    // it is, the instance is evaluated again and, still open, goes to the
    // list of a later cell (and back out when the search returns).
    std::vector<std::vector<std::uint64_t>> waiting = {};
    int waits_for = 0;                           // of the instance evaluated last
    std::vector<int> scratch = {};               // the values of an instance's nodes
    std::vector<std::vector<char>> is_root = {}; // of each axiom's nodes
    // The first cells, row by row, fixed to these values (a part of a split
    // search); the depth at which the search hands each prefix it reaches to
    // `at_prefix`, and then either goes no deeper (the enumeration of the
    // parts) or goes on while at_prefix says so (a search that stops between
    // two parts, `stopped` then set).
    const std::uint8_t* forced = nullptr;
    int nforced = 0;
    // The prefix the enumeration of parts starts from: prefixes before it
    // in the order of the search are not reached. `edge` is the number of
    // the first cells that equal it, while all those before the cell at
    // work do.
    const std::uint8_t* from = nullptr;
    int edge = 0;
    int prefix_cells = -1;
    const std::function<bool(const std::uint8_t*)>* at_prefix = nullptr;
    bool descend = false;
    bool stopped = false;

    static constexpr int UNSET = -1, UNKNOWN = -2;

    // The value of a node from its arguments' values, or UNKNOWN when it
    // reads a cell not yet set; then `wait` is raised to the cell the value
    // needs (for the fusion, the last cell of its row).
    int value(const Node& nd, const int* var, const int* v, int& wait) const {
        switch (nd.op) {
        case NodeOp::var:
            return var[nd.var];
        case NodeOp::neg:
            return v[nd.a] < 0 ? UNKNOWN : m.neg[v[nd.a]];
        case NodeOp::aro: {
            const int x = v[nd.a], y = v[nd.b];
            if (x < 0 || y < 0) return UNKNOWN;
            const int t = m.aro[x][y];
            if (t < 0) wait = std::max(wait, x * n + y);
            return t < 0 ? UNKNOWN : t;
        }
        case NodeOp::fus: {
            const int x = v[nd.a], y = v[nd.b];
            if (x < 0 || y < 0) return UNKNOWN;
            const int t = fus[x][y];
            if (t == UNKNOWN) wait = std::max(wait, y * n + n - 1);
            return t;
        }
        case NodeOp::meet:
            return v[nd.a] < 0 || v[nd.b] < 0 ? UNKNOWN : m.meet[v[nd.a]][v[nd.b]];
        case NodeOp::join:
            return v[nd.a] < 0 || v[nd.b] < 0 ? UNKNOWN : m.join[v[nd.a]][v[nd.b]];
        default:
            return UNKNOWN; // no necessity or connectives are generated
        }
    }

    // Whether the root node (a premise or the conclusion) is designated: 1,
    // 0, or -1 when that needs a cell not yet set. With -O an implication
    // a -> b is designated exactly when a <= b, so its own cell is not
    // needed; and when one side is a fusion x o y whose row is not complete,
    // residuation still decides some cases: x o y <= b exactly when
    // x <= y -> b, one cell of the row; and a <= x o y fails as soon as a
    // set cell y -> c has x <= y -> c but not a <= c. Then `replaced` is the
    // fusion node whose need is `need` instead of the end of its row.
    int root_designated(const Formula& f, int root, const int* v, int& replaced, int& need) const {
        const Node& nd = f.nodes[static_cast<std::size_t>(root)];
        if (!g.order_by_designation || nd.op != NodeOp::aro) {
            const int x = v[root];
            if (x == UNKNOWN) return -1;
            return x >= 0 && x < n && m.des[x] != 0 ? 1 : 0;
        }
        const int x = v[nd.a], y = v[nd.b];
        if (x >= n || y >= n) return 0; // an undefined fusion: not valid
        if (x >= 0 && y >= 0) return below(o, x, y) ? 1 : 0;
        if (!rows_residuated) return -1;
        const Node& left = f.nodes[static_cast<std::size_t>(nd.a)];
        if (x == UNKNOWN && y >= 0 && left.op == NodeOp::fus && v[left.a] >= 0 && v[left.b] >= 0) {
            const int row = v[left.b], t = m.aro[row][y];
            if (t >= 0) return below(o, v[left.a], t) ? 1 : 0;
            replaced = nd.a;
            need = row * n + y;
            return -1;
        }
        const Node& right = f.nodes[static_cast<std::size_t>(nd.b)];
        if (y == UNKNOWN && x >= 0 && right.op == NodeOp::fus && v[right.a] >= 0 &&
            v[right.b] >= 0) {
            const int row = v[right.b], a = v[right.a];
            int c = 0;
            for (; c < n && m.aro[row][c] >= 0; ++c)
                if (below(o, a, m.aro[row][c]) && !below(o, x, c)) return 0;
            replaced = nd.b;
            need = row * n + c; // the next cell of the row
            return -1;
        }
        return -1;
    }

    // 1: the instance holds; 0: it fails; -1: it reads a cell not yet set,
    // and `waits_for` is the latest of the cells it was found to read that
    // are not set. Every node feeds a premise or the conclusion, so the
    // instance cannot fail before all of them are set: it waits for the
    // latest, not the first, and is evaluated fewer times on the way.
    int instance(std::uint64_t id) {
        const std::size_t index = static_cast<std::size_t>(id >> 40);
        auto number = static_cast<std::uint32_t>(id & ((1ULL << 40) - 1));
        const Formula& f = g.axioms[index];
        int var[32] = {};
        const auto base = static_cast<std::uint32_t>(n);
        for (int k = f.nvars - 1; k >= 0; --k) {
            var[k] = static_cast<int>(number % base);
            number /= base;
        }
        constexpr std::size_t FAST = 64;
        int local[FAST], local_need[FAST];
        int* v = local;
        int* need = local_need;
        const std::size_t nodes = f.nodes.size();
        if (nodes > FAST) {
            scratch.resize(2 * nodes);
            v = scratch.data();
            need = scratch.data() + nodes;
        }
        const std::vector<char>& roots = is_root[index];
        for (std::size_t k = 0; k < nodes; ++k) {
            need[k] = -1;
            // With -O a root implication is decided without its cell.
            const bool skip =
                g.order_by_designation && roots[k] != 0 && f.nodes[k].op == NodeOp::aro;
            v[k] = skip ? UNKNOWN : value(f.nodes[k], var, v, need[k]);
        }
        int premises = 1;
        int conclusion = -1;
        for (std::size_t r = 0; r <= f.premises.size(); ++r) {
            const int root = r < f.premises.size() ? f.premises[r] : f.conclusion;
            int replaced = -1, instead = -1;
            const int d = root_designated(f, root, v, replaced, instead);
            if (replaced >= 0) need[replaced] = instead;
            if (r == f.premises.size()) {
                conclusion = d;
            } else {
                if (d == 0) return 1;
                if (d < 0) premises = -1;
            }
        }
        if (conclusion == 1) return 1;
        if (premises == 1 && conclusion == 0) return 0;
        int wait = -1;
        for (std::size_t k = 0; k < nodes; ++k) wait = std::max(wait, need[k]);
        waits_for = wait;
        return -1;
    }

    // The row b is complete: its fusions, and with residuation required
    // whether it residuates (each set {c : a <= b -> c} the up-set of its
    // least element).
    bool close_row(int b) {
        for (int a = 0; a < n; ++a) {
            std::uint32_t s = 0;
            for (int c = 0; c < n; ++c)
                if (below(o, a, m.aro[b][c])) s |= bit(c);
            if (s == 0) {
                fus[a][b] = n; // undefined
                if (rows_residuated) return false;
                continue;
            }
            const int f = __builtin_ctz(s);
            fus[a][b] = f;
            if (rows_residuated && o.above[f] != s) return false;
        }
        return true;
    }

    // What residuation asks of the cell just set: b -> c is the upper
    // adjoint of a |-> a o b, so it is monotone in c. (Nothing makes it
    // antitone in b: the derived fusion need not be monotone in b.)
    // An upper adjoint also keeps every meet that exists, and the top.
    bool monotone(int b, int c) const {
        const int v = m.aro[b][c];
        for (int c2 = 0; c2 < c; ++c2) {
            const int v2 = m.aro[b][c2];
            if (below(o, c2, c) && !below(o, v2, v)) return false;
            // The meet lies below both, so it is numbered before c and set.
            const int low = m.meet[c][c2];
            if (low >= 0 && low < n) {
                const int both = m.meet[v][v2];
                if (both < 0 || both >= n || m.aro[b][low] != both) return false;
            }
        }
        if (o.above[c] == bit(c) && top == c && v != c) return false;
        return true;
    }

    bool least_under_group() const {
        int image[MAXEL][MAXEL];
        for (std::size_t k = 1; k < group.size(); ++k) {
            const Perm& p = group[k];
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    image[p[static_cast<std::size_t>(x)]][p[static_cast<std::size_t>(y)]] =
                        p[static_cast<std::size_t>(m.aro[x][y])];
            for (int x = 0; x < n; ++x) {
                if (table_less(image[x], m.aro[x], n)) return false;
                if (!std::equal(image[x], image[x] + n, m.aro[x])) break;
            }
        }
        return true;
    }

    void leaf() {
        if (!least_under_group()) return;
        derive_fusion(m);
        if (g.residuated && m.fus_ok == 0) return;
        for (const Formula& f : g.axioms)
            if (!defined_in(f, m) || !valid_in(f, m, nullptr)) return;
        for (const Formula& f : g.refuted)
            if (defined_in(f, m) && valid_in(f, m, nullptr)) return;
        emit(m);
    }

    void cell(int k) {
        if (k == prefix_cells) {
            std::uint8_t prefix[MAXEL * MAXEL];
            for (int t = 0; t < k; ++t) prefix[t] = static_cast<std::uint8_t>(m.aro[t / n][t % n]);
            if (!(*at_prefix)(prefix)) {
                stopped = true;
                return;
            }
            if (!descend) return;
        }
        if (k == n * n) {
            leaf();
            return;
        }
        const int b = k / n, c = k % n;
        const bool at_edge = from != nullptr && edge == k && k < prefix_cells;
        int first = k < nforced ? forced[k] : 0;
        const int last = k < nforced ? forced[k] + 1 : n;
        if (at_edge) first = std::max(first, static_cast<int>(from[k]));
        for (int v = first; v < last; ++v) {
            // The fusions of the row are known only once it is complete,
            // and a deeper cell of the row may have completed it.
            for (int a = 0; a < n; ++a) fus[a][b] = UNKNOWN;
            if (g.order_by_designation && (m.des[v] != 0) != below(o, b, c)) continue;
            m.aro[b][c] = v;
            if (rows_residuated && !monotone(b, c)) continue;
            if (c == n - 1 && !close_row(b)) continue;
            // The lists this value appended to, and their lengths before.
            std::pair<int, std::size_t> appended[MAXEL * MAXEL];
            int nappended = 0;
            bool fails = false;
            const std::vector<std::uint64_t>& here = waiting[static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < here.size() && g.propagate; ++i) {
                const std::uint64_t id = here[i];
                const int r = instance(id);
                if (r == 0) {
                    fails = true;
                    break;
                }
                if (r > 0) continue;
                std::vector<std::uint64_t>& later = waiting[static_cast<std::size_t>(waits_for)];
                bool seen = false;
                for (int t = 0; t < nappended && !seen; ++t) seen = appended[t].first == waits_for;
                if (!seen) appended[nappended++] = {waits_for, later.size()};
                later.push_back(id);
            }
            edge = at_edge && v == from[k] ? k + 1 : -1;
            if (!fails) cell(k + 1);
            if (stopped) return; // the search is left as it stands
            for (int t = 0; t < nappended; ++t)
                waiting[static_cast<std::size_t>(appended[t].first)].resize(appended[t].second);
        }
        m.aro[b][c] = UNSET;
        for (int a = 0; a < n; ++a) fus[a][b] = UNKNOWN;
    }

    void run() {
        n = o.n;
        bool reads_fusion = false;
        for (const Formula& f : g.axioms) reads_fusion = reads_fusion || f.uses_fus;
        rows_residuated = g.propagate && (g.residuated || reads_fusion);
        top = top_of(o);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                m.aro[x][y] = UNSET;
                fus[x][y] = UNKNOWN;
            }
        waiting.assign(static_cast<std::size_t>(n * n + 1), {});
        for (const Formula& f : g.axioms) {
            std::vector<char> roots(f.nodes.size(), 0);
            for (int p : f.premises) roots[static_cast<std::size_t>(p)] = 1;
            roots[static_cast<std::size_t>(f.conclusion)] = 1;
            is_root.push_back(std::move(roots));
        }
        // An axiom with more instances than PROPAGATED (many variables on
        // many elements) is checked on the finished tables only: its
        // instances would take more memory than the search gains by them.
        constexpr std::uint64_t PROPAGATED = 1u << 22;
        for (std::size_t i = 0; i < g.axioms.size(); ++i) {
            std::uint64_t count = 1;
            for (int k = 0; k < g.axioms[i].nvars && count <= PROPAGATED; ++k)
                count *= static_cast<std::uint64_t>(n);
            if (count > PROPAGATED) continue;
            for (std::uint64_t a = 0; a < count; ++a)
                waiting[0].push_back(static_cast<std::uint64_t>(i) << 40 | a);
        }
        cell(0);
    }
};

} // namespace

std::vector<Perm> order_automorphisms(const Order& o) {
    std::vector<Perm> out;
    Perm p{};
    std::uint32_t used = 0;
    auto step = [&](auto& self, int x) -> void {
        if (x == o.n) {
            out.push_back(p);
            return;
        }
        for (int y = 0; y < o.n; ++y) {
            if (used >> y & 1u) continue;
            bool fits = true;
            for (int z = 0; z < x && fits; ++z) {
                const int pz = p[static_cast<std::size_t>(z)];
                fits = below(o, z, x) == below(o, pz, y) && below(o, x, z) == below(o, y, pz);
            }
            if (!fits) continue;
            p[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(y);
            used |= bit(y);
            self(self, x + 1);
            used &= ~bit(y);
        }
    };
    step(step, 0);
    // The identity first.
    auto at = std::find(out.begin(), out.end(), identity(o.n));
    if (at != out.end()) std::iter_swap(out.begin(), at);
    return out;
}

void generation_header(const Generation& g, bool lattices, Matrix& header) {
    for (int& f : header.flags) f = 0;
    header.flags[0] = g.negations != NegationKind::none ? 1 : 0;
    header.flags[4] = g.residuated ? 1 : 0;
    header.flags[5] = lattices ? 1 : 0;
    header.ncon = 0;
}

std::vector<Upper> uppers_over(const Generation& g, const Order& o) {
    const int n = o.n;
    std::vector<Upper> out;
    const std::vector<Perm> group = order_automorphisms(o);
    const bool with_negation = g.negations != NegationKind::none;
    for (const std::vector<int>& neg : negations(o, g.negations, group)) {
        std::vector<Perm> keeps_neg = stabiliser(group, [&](const Perm& p) {
            if (!with_negation) return true;
            for (int x = 0; x < n; ++x)
                if (p[static_cast<std::size_t>(neg[static_cast<std::size_t>(x)])] !=
                    neg[p[static_cast<std::size_t>(x)]])
                    return false;
            return true;
        });
        for (std::uint32_t d : designated_sets(o, g.designated, keeps_neg)) {
            Upper u;
            u.neg = neg;
            u.designated = d;
            u.group = stabiliser(keeps_neg, [&](const Perm& p) {
                std::uint32_t image = 0;
                for (std::uint32_t s = d; s != 0; s &= s - 1)
                    image |= bit(p[static_cast<std::size_t>(__builtin_ctz(s))]);
                return image == d;
            });
            out.push_back(std::move(u));
        }
    }
    return out;
}

namespace {

// Calls search.run() on a record holding the order and the upper levels;
// false when the search stopped between two parts.
bool search_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                 const std::function<void(Matrix&)>& emit,
                 const std::function<void(ImplicationSearch&)>& set_up) {
    const int n = o.n;
    std::unique_ptr<Matrix> owner = mat_initial();
    *owner = header;
    Matrix& m = *owner;
    m.siz = n - 1;
    for (int x = 0; x < n; ++x) {
        m.neg[x] = u.neg[static_cast<std::size_t>(x)];
        m.des[x] = static_cast<int>(u.designated >> x & 1u);
        for (int y = 0; y < n; ++y) m.ord[x][y] = below(o, x, y) ? 1 : 0;
    }
    derive_lattice(m);
    derive_truth(m);
    ImplicationSearch search{g, o, m, u.group, emit};
    set_up(search);
    search.run();
    return !search.stopped;
}

} // namespace

void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit, const std::uint8_t* prefix,
                       int cells) {
    search_over(g, o, u, header, emit, [&](ImplicationSearch& search) {
        search.forced = prefix;
        search.nforced = prefix != nullptr ? cells : 0;
    });
}

std::vector<std::uint8_t> prefixes_over(const Generation& g, const Order& o, const Upper& u,
                                        const Matrix& header, int cells, const std::uint8_t* from,
                                        std::size_t limit) {
    std::vector<std::uint8_t> out;
    std::size_t found = 0;
    const std::function<bool(const std::uint8_t*)> keep = [&](const std::uint8_t* prefix) {
        out.insert(out.end(), prefix, prefix + cells);
        return ++found < limit;
    };
    const std::function<void(Matrix&)> none = [](Matrix&) {};
    search_over(g, o, u, header, none, [&](ImplicationSearch& search) {
        search.prefix_cells = cells;
        search.at_prefix = &keep;
        search.from = from;
    });
    return out;
}

bool implications_until(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const std::function<void(Matrix&)>& emit, int cells,
                        const std::function<bool(const std::uint8_t*)>& go_on) {
    return search_over(g, o, u, header, emit, [&](ImplicationSearch& search) {
        search.prefix_cells = cells;
        search.at_prefix = &go_on;
        search.descend = true;
    });
}

void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit) {
    for (const Upper& u : uppers_over(g, o)) implications_over(g, o, u, header, emit);
}
