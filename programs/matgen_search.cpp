// Why no two matrices written are isomorphic, and every class is written:
// an isomorphism between two matrices over orders of the list is an
// isomorphism of their orders, and the list holds one order of each class,
// so the orders are one order O and the isomorphism is an automorphism g of
// O. A negation is written only when it is the least, in the order of its
// table, of its conjugates g n g^-1 under the automorphisms of O; a
// designated set only when it is the least of its images under the
// automorphisms of (O, n); the tables below (the implication, the
// necessity, the connectives, in this order, and before them the negation
// when it is searched with them) only when their row of cells is the least
// of its images under the automorphisms of (O, n, D). So two matrices
// written over one order that g carries onto each other have equal tables
// level by level: they are one matrix. And every matrix over O is carried by
// some automorphism onto one whose tables are least at every level, which
// is written when it satisfies what was asked, as isomorphic matrices
// satisfy the same formulas. The order in which the search decides the
// cells does not matter to this: a row of cells is compared with its images
// once it is decided, and on the way only where the cells compared are.
//
// The search decides one cell at a time, the one with the fewest values
// left (the first such in the row of cells), trying its values upward; after
// each decision the constraints narrow the other cells (matgen_propagate).
#include "matgen_search.h"

#include "RM_derived.h"
#include "matgen_propagate.h"

#include <algorithm>
#include <memory>

namespace {

struct Search {
    const Generation& g;
    const Order& o;
    Matrix& m; // the upper levels and their derived tables set
    const std::vector<Perm>& group;
    const std::function<void(Matrix&)>& emit;
    Propagation p;
    std::vector<Perm> inverse;
    std::uint8_t path[MAXEL * MAXEL * (MAXCON + 2) + MAXEL * 2] = {};
    // The first choices fixed to these values (a part of a split search);
    // the depth at which the search hands each prefix it reaches to
    // `at_prefix`, and then either goes no deeper (the enumeration of the
    // parts) or goes on while at_prefix says so (a search that stops between
    // two parts, `stopped` then set).
    const std::uint8_t* forced = nullptr;
    int nforced = 0;
    // The prefix the enumeration of parts starts from: prefixes before it
    // in the order of the search are not reached. `edge` is the number of
    // the first choices that equal it, while all those before the one at
    // work do.
    const std::uint8_t* from = nullptr;
    int edge = 0;
    int prefix_depth = -1;
    const std::function<bool(const std::uint8_t*)>* at_prefix = nullptr;
    bool descend = false;
    bool stopped = false;

    // The cell to decide next: the fewest values left, the first such; -1
    // when every cell is decided.
    int choose() const {
        int best = -1, fewest = 33;
        const int count = p.cells.count;
        for (int k = 0; k < count; ++k) {
            if (p.val[static_cast<std::size_t>(k)] >= 0) continue;
            const int left = __builtin_popcount(p.dom[static_cast<std::size_t>(k)]);
            if (left < fewest) {
                fewest = left;
                best = k;
                if (left == 2) break;
            }
        }
        return best;
    }

    // How the row of stored cells compares with its image under (h, its
    // inverse): -1 the image is less, 1 it is greater, 0 equal or not known
    // yet where they first differ.
    int compare_image(const Perm& h, const Perm& back) const {
        const Cells& c = p.cells;
        const int n = c.n;
        auto at = [&](int own, int source) {
            const int x = p.val[static_cast<std::size_t>(own)];
            const int s = p.val[static_cast<std::size_t>(source)];
            if (x < 0 || s < 0) return 2; // not known
            const int image = h[static_cast<std::size_t>(s)];
            return image < x ? -1 : image > x ? 1 : 0;
        };
        auto b = [&](int x) { return static_cast<int>(back[static_cast<std::size_t>(x)]); };
        int r = 0;
        if (c.neg >= 0)
            for (int x = 0; x < n; ++x)
                if ((r = at(c.neg + x, c.neg + b(x))) != 0) return r == 2 ? 0 : r;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if ((r = at(c.aro + x * n + y, c.aro + b(x) * n + b(y))) != 0)
                    return r == 2 ? 0 : r;
        if (c.box >= 0)
            for (int x = 0; x < n; ++x)
                if ((r = at(c.box + x, c.box + b(x))) != 0) return r == 2 ? 0 : r;
        for (int i = 0; i < c.ncon; ++i) {
            const int base = c.con[i];
            if (c.conarity[i] == 0 && (r = at(base, base)) != 0) return r == 2 ? 0 : r;
            if (c.conarity[i] == 1)
                for (int x = 0; x < n; ++x)
                    if ((r = at(base + x, base + b(x))) != 0) return r == 2 ? 0 : r;
            if (c.conarity[i] == 2)
                for (int x = 0; x < n; ++x)
                    for (int y = 0; y < n; ++y)
                        if ((r = at(base + x * n + y, base + b(x) * n + b(y))) != 0)
                            return r == 2 ? 0 : r;
        }
        return 0;
    }

    // False when an automorphism already carries the cells decided onto a
    // smaller row.
    bool may_be_least() const {
        for (std::size_t k = 1; k < group.size(); ++k)
            if (compare_image(group[k], inverse[k]) < 0) return false;
        return true;
    }

    void leaf() {
        if (!may_be_least()) return;
        std::uint8_t cells[MAXEL * MAXEL * (MAXCON + 2)];
        const Cells& c = p.cells;
        for (int k = 0; k < c.stored; ++k)
            cells[k] = static_cast<std::uint8_t>(p.val[static_cast<std::size_t>(k)]);
        load_cells(c, cells, m);
        derive_fusion(m);
        if (g.residuated && m.fus_ok == 0) return;
        for (std::size_t i = 0; i < g.axioms.size(); ++i)
            if (!p.propagated[i] &&
                (!defined_in(g.axioms[i], m) || !valid_in(g.axioms[i], m, nullptr)))
                return;
        for (const Formula& f : g.refuted)
            if (defined_in(f, m) && valid_in(f, m, nullptr)) return;
        emit(m);
    }

    // Hands the prefix of the choices so far to at_prefix; false when the
    // search goes no deeper here.
    bool hand_prefix(int depth) {
        std::uint8_t prefix[sizeof path];
        std::copy_n(path, depth, prefix);
        std::fill(prefix + depth, prefix + prefix_depth, LEAF);
        if (!(*at_prefix)(prefix)) {
            stopped = true;
            return false;
        }
        return descend;
    }

    void node(int depth) {
        if (group.size() > 1 && !may_be_least()) return;
        const int cell = choose();
        const bool at_edge = from != nullptr && edge == depth && depth < prefix_depth;
        if (cell < 0) {
            // A matrix after fewer choices than a prefix has: its prefix is
            // the choices padded with LEAF.
            if (depth < nforced && forced[depth] != LEAF) return;
            if (at_edge && from[depth] != LEAF) return;
            if (depth <= prefix_depth && !hand_prefix(depth)) return;
            leaf();
            return;
        }
        if (depth == prefix_depth && !hand_prefix(depth)) return;
        if (depth < nforced && forced[depth] == LEAF) return;
        int first = depth < nforced ? forced[depth] : 0;
        const int last = depth < nforced ? forced[depth] + 1 : p.cells.n;
        if (at_edge) first = std::max(first, static_cast<int>(from[depth]));
        const std::uint32_t values = p.dom[static_cast<std::size_t>(cell)];
        for (int v = first; v < last; ++v) {
            if ((values >> v & 1u) == 0) continue;
            const std::size_t mark = trail_mark(p);
            path[depth] = static_cast<std::uint8_t>(v);
            edge = at_edge && v == from[depth] ? depth + 1 : -1;
            if (restrict_cell(p, cell, 1u << v) && propagate(p)) node(depth + 1);
            undo_to(p, mark);
            if (stopped) return; // the search is left as it stands
        }
    }

    void run() {
        inverse.resize(group.size());
        for (std::size_t k = 0; k < group.size(); ++k)
            for (int x = 0; x < o.n; ++x)
                inverse[k][group[k][static_cast<std::size_t>(x)]] = static_cast<std::uint8_t>(x);
        if (!start_propagation(p, g, o, m)) return;
        node(0);
    }
};

bool below(const Order& o, int x, int y) {
    return (o.above[x] >> y & 1u) != 0;
}

// Calls search.run() on a record holding the order and the upper levels;
// false when the search stopped between two parts.
bool search_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                 const std::function<void(Matrix&)>& emit,
                 const std::function<void(Search&)>& set_up) {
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
    Search search{g, o, m, u.group, emit, {}, {}};
    set_up(search);
    search.run();
    return !search.stopped;
}

} // namespace

void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit, const std::uint8_t* prefix,
                       int depth) {
    search_over(g, o, u, header, emit, [&](Search& search) {
        search.forced = prefix;
        search.nforced = prefix != nullptr ? depth : 0;
    });
}

std::vector<std::uint8_t> prefixes_over(const Generation& g, const Order& o, const Upper& u,
                                        const Matrix& header, int depth, const std::uint8_t* from,
                                        std::size_t limit) {
    std::vector<std::uint8_t> out;
    std::size_t found = 0;
    const std::function<bool(const std::uint8_t*)> keep = [&](const std::uint8_t* prefix) {
        out.insert(out.end(), prefix, prefix + depth);
        return ++found < limit;
    };
    const std::function<void(Matrix&)> none = [](Matrix&) {};
    search_over(g, o, u, header, none, [&](Search& search) {
        search.prefix_depth = depth;
        search.at_prefix = &keep;
        search.from = from;
    });
    return out;
}

bool implications_until(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const std::function<void(Matrix&)>& emit, int depth,
                        const std::function<bool(const std::uint8_t*)>& go_on) {
    return search_over(g, o, u, header, emit, [&](Search& search) {
        search.prefix_depth = depth;
        search.at_prefix = &go_on;
        search.descend = true;
    });
}

void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit) {
    for (const Upper& u : uppers_over(g, o)) implications_over(g, o, u, header, emit);
}
