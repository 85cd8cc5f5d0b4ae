// Why no two matrices written are isomorphic, and why every class is
// written.
//
// An isomorphism between two matrices over orders of the list is an
// isomorphism of their orders. The list holds one order of each class. So
// the two orders are one order O, and the isomorphism is an automorphism g
// of O. Each level is written only when it is the least of its images:
// - a negation n, when it is the least of its conjugates g n g^-1 under the
//   automorphisms of O, in the order of its table;
// - a designated set D, when it is the least of its images under the
//   automorphisms of (O, n);
// - the tables below (the implication, the necessity, the connectives in
//   this order, and before them the negation when it is searched with them),
//   when their row of cells is the least of its images under the
//   automorphisms of (O, n, D).
// So two matrices written over one order that g carries onto each other
// have equal tables level by level: they are one matrix. And some
// automorphism carries every matrix over O onto one whose tables are least
// at every level. That one is written when it satisfies what was asked,
// since isomorphic matrices satisfy the same formulas.
//
// The order in which the search decides the cells does not enter this. A
// row of cells is compared with its images once it is decided, and on the
// way only where the cells compared are decided.
//
// The search decides one cell at a time: the one with the fewest values
// left, the first such in the row (the fusion's cells first when it is
// searched). It tries the cell's values upward. After each decision the
// constraints narrow the other cells (matgen_propagate).
#include "producer/matgen_search.h"

#include "producer/matgen_propagate.h"
#include "reader/RM_derived.h"
#include "record/RM_bits.h"

#include <algorithm>
#include <memory>

namespace {
// A search that may share its work asks every SHARE_NODES nodes whether a
// thread waits: a node costs a microsecond or more, the question a load.
constexpr std::size_t SHARE_NODES = 16;
} // namespace

struct UnitSearch {
    const Generation& g;
    const Order& o;
    std::unique_ptr<Matrix> owner; // the upper levels and their derived tables set
    Matrix& m;
    const PermGroup group;
    const std::function<void(Matrix&)>* emit = nullptr;
    bool started = false, empty = false; // the constraints set up; nothing over the unit
    Propagation p;
    // The stored cells in the order rows of cells are compared in, each
    // with where its image under a renumbering a takes its value from: the
    // cell of its table at a's images of its arguments (`args`, bit x).
    struct Place {
        int own = 0, table = 0;
        std::uint8_t arity = 0, x = 0, y = 0;
        std::uint32_t args = 0;
    };
    std::vector<Place> places;
    // A part below a prefix fixes its first choices to `forced`. With
    // `prefixes` set, the search gathers the prefixes of `prefix_depth`
    // choices there and goes no deeper.
    const std::uint8_t* forced = nullptr;
    int depth_forced = 0;
    std::vector<std::uint8_t>* prefixes = nullptr;
    int prefix_depth = 0;
    std::vector<std::uint8_t> path; // the values chosen on the way here
    // When the budget runs out, the work left undone goes here: the prefix
    // of the node it ran out at, then the prefixes of the values not tried on
    // the way up, in the order of the search.
    std::vector<std::vector<std::uint8_t>>* rest = nullptr;
    // The nodes the search may still visit; `exhausted` once it has none.
    std::size_t budget = SIZE_MAX;
    bool exhausted = false;
    // Below a prefix on a thread of a task tree: every SHARE_NODES nodes the
    // search asks whether a thread waits, and then hands it the values not
    // tried at its shallowest open choice.
    TaskShare* share = nullptr;
    std::size_t visited = 0;
    std::vector<std::uint32_t> open; // by depth, the values not tried yet

    // The cell to decide next: the first with the fewest values left, or -1
    // when every cell is decided. The fusion's cells come first when it is
    // searched. Residuation then decides each implication cell once the
    // fusion's column is decided. The axioms of residuated classes speak of
    // the fusion (commutativity, associativity, the unit). So this branches
    // less than deciding the implication first (2.7 s against 3.7 s for the
    // commutative residuated lattices of eight elements).
    int choose() const {
        const Cells& c = p.cells;
        if (c.fus >= 0) {
            const int k = fewest_values(c.fus, c.count);
            if (k >= 0) return k;
            return fewest_values(0, c.fus);
        }
        return fewest_values(0, c.count);
    }

    int fewest_values(int from, int to) const {
        int best = -1, fewest = 33;
        for (int k = from; k < to; ++k) {
            if (p.val[static_cast<std::size_t>(k)] >= 0) continue;
            const int left = count_bits(p.dom[static_cast<std::size_t>(k)]);
            if (left < fewest) {
                fewest = left;
                best = k;
                if (left == 2) break;
            }
        }
        return best;
    }

    // The places of the row of stored cells: the negation, the
    // implication, the necessity, the connectives in their order.
    void set_places() {
        const Cells& c = p.cells;
        const int n = c.n;
        auto add = [&](int table, int arity) {
            const int rows = arity == 2 ? n : 1, columns = arity == 0 ? 1 : n;
            for (int x = 0; x < rows; ++x)
                for (int y = 0; y < columns; ++y) {
                    Place q;
                    q.own = table + x * columns + y;
                    q.table = table;
                    q.arity = static_cast<std::uint8_t>(arity);
                    q.x = static_cast<std::uint8_t>(arity == 2 ? x : y);
                    q.y = static_cast<std::uint8_t>(y);
                    q.args = arity == 0 ? 0u : 1u << q.x | 1u << q.y;
                    places.push_back(q);
                }
        };
        if (c.neg >= 0) add(c.neg, 1);
        add(c.aro, 2);
        if (c.box >= 0) add(c.box, 1);
        for (int i = 0; i < c.ncon; ++i) add(c.con[i], c.conarity[i]);
    }

    // False when a renumbering of the group already carries the cells
    // decided onto a smaller row.
    // - Under a, the place of cell (x, y) holds a^-1 of the value of cell
    //   (a(x), a(y)).
    // - Rows are compared up to the first place where they differ or either
    //   is not decided.
    // - A prefix of a decides a place once its arguments' images are known,
    //   and the image of the value is known or, not known yet, must be above
    //   the own value.
    bool may_be_least() const {
        const int n = p.cells.n;
        auto judge = [&](int, const PermPrefix& at, int& from) {
            for (auto i = static_cast<std::size_t>(from); i < places.size(); ++i) {
                const Place& q = places[i];
                if ((q.args & ~at.known) != 0) {
                    from = static_cast<int>(i);
                    return Judged::deeper;
                }
                int source = q.table;
                if (q.arity == 1) source += at.image[q.x];
                if (q.arity == 2) source += at.image[q.x] * n + at.image[q.y];
                const int own = p.val[static_cast<std::size_t>(q.own)];
                const int s = p.val[static_cast<std::size_t>(source)];
                if (own < 0 || s < 0) return Judged::pass;
                const int image = at.preimage[s];
                if (image < 0) {
                    if (own < at.least_unknown()) return Judged::pass;
                    from = static_cast<int>(i);
                    return Judged::deeper;
                }
                if (image != own) return image < own ? Judged::found : Judged::pass;
            }
            return Judged::pass;
        };
        return !some_renumbering(group, judge);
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
        (*emit)(m);
    }

    // A matrix decided after fewer choices than a prefix has is a prefix
    // of its own, padded with LEAF.
    void gather(int depth) {
        prefixes->insert(prefixes->end(), path.begin(), path.begin() + depth);
        prefixes->insert(prefixes->end(), static_cast<std::size_t>(prefix_depth - depth), LEAF);
    }

    void node(int depth) {
        // The budget counts the nodes below the forced prefix only, so what
        // is left undone always lies below it.
        if (depth >= depth_forced) {
            if (budget == 0) {
                exhausted = true;
                if (rest != nullptr) rest->emplace_back(path.begin(), path.begin() + depth);
                return;
            }
            --budget;
            if (share != nullptr && ++visited % SHARE_NODES == 0 && share->wanted()) hand_on(depth);
        }
        if (!is_trivial(group) && !may_be_least()) return;
        const int cell = choose();
        if (prefixes != nullptr && (depth == prefix_depth || cell < 0)) {
            gather(depth);
            return;
        }
        const bool replay = depth < depth_forced;
        if (cell < 0) {
            if (!replay || forced[depth] == LEAF) leaf();
            return;
        }
        if (replay && forced[depth] == LEAF) return;
        std::uint32_t& left = open[static_cast<std::size_t>(depth)];
        left = p.dom[static_cast<std::size_t>(cell)];
        if (replay) left &= 1u << forced[depth];
        while (left != 0) {
            const std::uint32_t v = left & (~left + 1);
            left &= left - 1;
            const std::size_t mark = trail_mark(p);
            path[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(__builtin_ctz(v));
            if (restrict_cell(p, cell, v) && propagate(p)) node(depth + 1);
            undo_to(p, mark);
            if (!exhausted) continue;
            for (std::uint32_t w = left; w != 0 && rest != nullptr; w &= w - 1) {
                path[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(__builtin_ctz(w));
                rest->emplace_back(path.begin(), path.begin() + depth + 1);
            }
            return;
        }
    }

    // Hands on the values not tried at the shallowest choice that has any,
    // above `depth`: everything else left comes before them in the search.
    void hand_on(int depth) {
        for (int d = depth_forced; d < depth; ++d) {
            std::uint32_t& left = open[static_cast<std::size_t>(d)];
            if (left == 0) continue;
            std::vector<std::vector<std::uint8_t>> parts;
            for (; left != 0; left &= left - 1) {
                parts.emplace_back(path.begin(), path.begin() + d + 1);
                parts.back()[static_cast<std::size_t>(d)] =
                    static_cast<std::uint8_t>(__builtin_ctz(left));
            }
            share->hand_on(std::move(parts));
            return;
        }
    }

    // The constraints of the unit, before any choice.
    void run_setup() {
        if (started) return;
        empty = !start_propagation(p, g, o, m);
        if (!is_trivial(group)) set_places();
        path.assign(static_cast<std::size_t>(p.cells.count) + 1, 0);
        open.assign(path.size(), 0);
        started = true;
    }

    void run() {
        run_setup();
        if (empty) return;
        node(0);
    }
};

namespace {

bool below(const Order& o, int x, int y) {
    return (o.above[x] >> y & 1u) != 0;
}

// The header with the unit's levels above the searched tables, and the
// lattice's operations and truth derived from them.
void fill_upper_levels(Matrix& m, const Order& o, const Upper& u, const Matrix& header) {
    const int n = o.n;
    m = header;
    m.siz = n - 1;
    for (int x = 0; x < n; ++x) {
        m.neg[x] = u.neg[static_cast<std::size_t>(x)];
        m.des[x] = static_cast<int>(u.designated >> x & 1u);
        for (int y = 0; y < n; ++y) m.ord[x][y] = below(o, x, y) ? 1 : 0;
    }
    derive_lattice(m);
    derive_truth(m);
}

std::unique_ptr<Matrix> upper_levels(const Order& o, const Upper& u, const Matrix& header) {
    std::unique_ptr<Matrix> m = mat_initial();
    fill_upper_levels(*m, o, u, header);
    return m;
}

UnitSearch* new_search(const Generation& g, const Order& o, const Upper& u, const Matrix& header) {
    std::unique_ptr<Matrix> m = upper_levels(o, u, header);
    Matrix& record = *m;
    return new UnitSearch{g,     o,       std::move(m), record,  u.group, nullptr, false,
                          false, {},      {},           nullptr, 0,       nullptr, 0,
                          {},    nullptr, SIZE_MAX,     false,   nullptr, 0,       {}};
}

// A copy with its own record; the constraints are set up in it.
UnitSearch* copy_search(const UnitSearch& s) {
    std::unique_ptr<Matrix> m = mat_initial();
    *m = *s.owner;
    Matrix& record = *m;
    UnitSearch* copy =
        new UnitSearch{s.g,     s.o,     std::move(m), record,  s.group, nullptr, s.started,
                       s.empty, s.p,     s.places,     nullptr, 0,       nullptr, 0,
                       s.path,  nullptr, SIZE_MAX,     false,   nullptr, 0,       s.open};
    copy->p.m = &copy->m;
    return copy;
}

UnitSearch& held_search(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        SearchCache& cache, std::size_t unit, const UnitRoot& root) {
    if (cache.search == nullptr || cache.unit != unit) {
        cache.search.reset(root != nullptr ? copy_search(*root) : new_search(g, o, u, header));
        cache.unit = unit;
    }
    UnitSearch& search = *cache.search;
    search.forced = nullptr;
    search.depth_forced = 0;
    search.prefixes = nullptr;
    search.rest = nullptr;
    search.budget = SIZE_MAX;
    search.exhausted = false;
    return search;
}

} // namespace

void SearchFree::operator()(UnitSearch* s) const {
    delete s;
}

namespace {

// Whether every table below the designated set is fixed from the start: the
// implication by -I right, with no negation, necessity or connective
// searched, and nothing that only the search's constraints would enforce
// (-R, -O).
bool tables_fixed(const Generation& g) {
    return g.fixed_implication && !g.necessity && g.connectives.empty() &&
           g.negations != NegationKind::any && !g.residuated && !g.order_by_designation;
}

// A unit whose tables are all fixed is one matrix, and the search would
// reach it at its first node: its only row of cells is the least of its
// images, as a -> b = b is kept by every automorphism. So it is tested
// here, as the search's leaf tests it, and given when it passes. False,
// with nothing given, where an axiom is not defined everywhere in the
// matrix: the search's constraints then decide.
bool fixed_unit(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                const std::function<void(Matrix&)>& emit, SearchCache& cache) {
    if (!tables_fixed(g)) return false;
    if (!cache.fixed) cache.fixed = mat_initial();
    Matrix& m = *cache.fixed;
    fill_upper_levels(m, o, u, header);
    for (int x = 0; x < o.n; ++x)
        for (int y = 0; y < o.n; ++y) m.aro[x][y] = y;
    derive_fusion(m);
    for (const Formula& f : g.axioms)
        if (!defined_in(f, m)) return false;
    // The axiom the last unit failed is tried first: most units fail where
    // the one before did, and the outcome does not depend on the order.
    const std::size_t count = g.axioms.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = (cache.failed + k) % count;
        if (!valid_in(g.axioms[i], m, nullptr)) {
            cache.failed = i;
            return true;
        }
    }
    for (const Formula& f : g.refuted)
        if (defined_in(f, m) && valid_in(f, m, nullptr)) return true;
    emit(m);
    return true;
}

} // namespace

void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit, SearchCache* cache,
                       std::size_t unit) {
    SearchCache fresh;
    if (fixed_unit(g, o, u, header, emit, cache != nullptr ? *cache : fresh)) return;
    UnitSearch& search =
        held_search(g, o, u, header, cache != nullptr ? *cache : fresh, unit, nullptr);
    search.emit = &emit;
    search.run();
}

namespace {

// The held search from `prefix` (its first `depth` cells forced; none when
// null) on a budget of `nodes`; true when it ran to its end. The search is
// left as it was found, ready for any other run.
bool search_on_budget(UnitSearch& search, const std::function<void(Matrix&)>& emit,
                      const std::uint8_t* prefix, int depth, std::size_t nodes,
                      std::vector<std::vector<std::uint8_t>>* rest, TaskShare* share) {
    search.emit = &emit;
    search.forced = prefix;
    search.depth_forced = depth;
    search.budget = nodes;
    search.rest = rest;
    search.share = share;
    search.visited = 0;
    search.run();
    const bool whole = !search.exhausted;
    search.share = nullptr;
    search.rest = nullptr;
    search.forced = nullptr;
    search.depth_forced = 0;
    search.budget = SIZE_MAX;
    search.exhausted = false;
    return whole;
}

} // namespace

bool implications_within(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                         const std::function<void(Matrix&)>& emit, std::size_t nodes,
                         SearchCache& cache, std::size_t unit,
                         std::vector<std::vector<std::uint8_t>>* rest) {
    if (fixed_unit(g, o, u, header, emit, cache)) return true;
    return search_on_budget(held_search(g, o, u, header, cache, unit, nullptr), emit, nullptr, 0,
                            nodes, rest, nullptr);
}

UnitRoot root_of(const SearchCache& cache) {
    return UnitRoot(copy_search(*cache.search), SearchFree{});
}

UnitPlan plan_unit(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                   std::size_t wanted) {
    UnitPlan plan;
    UnitSearch* s = new_search(g, o, u, header);
    plan.root = UnitRoot(s, SearchFree{});
    s->run_setup();
    // The shallowest of these depths with `wanted` prefixes, or with the
    // whole tree: each try searches the tree above its depth.
    for (int depth : {2, 4, 6, 9, 12}) {
        if (s->empty) break;
        std::vector<std::uint8_t> found;
        s->prefixes = &found;
        s->prefix_depth = depth;
        s->run();
        const std::size_t count = found.size() / static_cast<std::size_t>(depth);
        // Every prefix padded: the tree ends above this depth.
        bool whole = true;
        for (std::size_t k = 0; k < count && whole; ++k)
            whole = found[(k + 1) * static_cast<std::size_t>(depth) - 1] == LEAF;
        plan.prefixes = std::move(found);
        plan.depth = depth;
        if (count >= wanted || whole) break;
    }
    s->prefixes = nullptr;
    return plan;
}

std::size_t plan_size(const UnitPlan& plan) {
    return plan.depth == 0 ? 0 : plan.prefixes.size() / static_cast<std::size_t>(plan.depth);
}

void implications_below(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const UnitPlan& plan, std::size_t first, std::size_t last,
                        const std::function<void(Matrix&)>& emit, SearchCache& cache,
                        std::size_t unit) {
    UnitSearch& search = held_search(g, o, u, header, cache, unit, plan.root);
    search.emit = &emit;
    search.depth_forced = plan.depth;
    const auto depth = static_cast<std::size_t>(plan.depth);
    for (std::size_t k = first; k < last; ++k) {
        search.forced = plan.prefixes.data() + k * depth;
        search.run();
    }
    search.forced = nullptr;
    search.depth_forced = 0;
}

bool implications_under(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const UnitRoot& root, SearchCache& cache, std::size_t unit,
                        const std::uint8_t* prefix, int depth,
                        const std::function<void(Matrix&)>& emit, std::size_t nodes,
                        std::vector<std::vector<std::uint8_t>>* rest, TaskShare* share) {
    return search_on_budget(held_search(g, o, u, header, cache, unit, root), emit, prefix, depth,
                            nodes, rest, share);
}

void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit) {
    UpperWalk walk = upper_walk(g, o);
    for (Upper u; next_upper(walk, u);) implications_over(g, o, u, header, emit);
}
