#include "producer/matgen_propagate.h"

#include <algorithm>

namespace {

constexpr int DECIDED = 1 << 30;
constexpr int UNKNOWN = -2, UNDEFINED = -3, UNREAD = -4;
enum : std::uint8_t { UNDO_DOMAIN, UNDO_WATCH, UNDO_LIST };
enum class Verdict { holds, fails, open };

// The first two distinct cells an instance reads that are not decided.
struct Open {
    int count = 0;
    int cell[2] = {-1, -1};
    void add(int c) {
        if (count == 0 || (count == 1 && c != cell[0])) cell[count] = c;
        if (count == 0 || c != cell[0]) ++count;
    }
};

bool below(const Order& o, int x, int y) {
    return (o.above[x] >> y & 1u) != 0;
}

// The value of a cell, or UNKNOWN with the cell noted as open.
inline int read(const Propagation& p, int cell, Open& open) {
    const int v = p.val[static_cast<std::size_t>(cell)];
    if (v >= 0) return v;
    open.add(cell);
    return UNKNOWN;
}

// What a step does: a variable's element; the cell of a constant, or of a
// table at one or two arguments; the fixed negation; an implication at a
// root decided by the order (with -O), whose cell is not read; a meet or a
// join of the order.
enum : std::uint8_t {
    STEP_VAR,
    STEP_CELL,
    STEP_CELL1,
    STEP_CELL2,
    STEP_NEG,
    STEP_ORDER,
    STEP_MEET,
    STEP_JOIN
};

// The value of a node from its arguments' values in v. An undefined meet or
// join sets `undefined`.
inline int step_value(const Propagation& p, const Propagation::Step& s, const int* var,
                      const int* v, Open& open, bool& undefined) {
    switch (s.op) {
    case STEP_VAR:
        return var[s.a];
    case STEP_CELL:
        return read(p, s.table, open);
    case STEP_CELL1: {
        const int x = v[s.a];
        return x < 0 ? UNKNOWN : read(p, s.table + x, open);
    }
    case STEP_CELL2: {
        const int x = v[s.a], y = v[s.b];
        return x < 0 || y < 0 ? UNKNOWN : read(p, s.table + x * p.cells.n + y, open);
    }
    case STEP_NEG: {
        const int x = v[s.a];
        return x < 0 ? UNKNOWN : p.m->neg[x];
    }
    case STEP_ORDER:
        return v[s.a] < 0 || v[s.b] < 0 ? UNKNOWN : UNREAD;
    default: {
        const int x = v[s.a], y = v[s.b];
        if (x < 0 || y < 0) return UNKNOWN;
        const int t = s.op == STEP_MEET ? p.m->meet[x][y] : p.m->join[x][y];
        const int n = p.cells.n;
        undefined = undefined || t < 0 || t >= n;
        return t >= 0 && t < n ? t : UNDEFINED;
    }
    }
}

// The steps of a formula over the cells. With -O an implication at a root
// (a premise's, or the conclusion of a formula that is not an equation) is
// designated exactly when its arguments are in order: its cell need not be
// read.
std::vector<Propagation::Step> steps_of(const Formula& f, const Cells& c, bool by_order) {
    std::vector<char> argument(f.nodes.size(), 0);
    for (const Node& nd : f.nodes) {
        if (nd.a >= 0) argument[static_cast<std::size_t>(nd.a)] = 1;
        if (nd.b >= 0) argument[static_cast<std::size_t>(nd.b)] = 1;
    }
    std::vector<char> root(f.nodes.size(), 0);
    if (by_order) {
        for (int r : f.premises) root[static_cast<std::size_t>(r)] = 1;
        // The sides of an equation are values, not designated roots.
        if (f.claim == Claim::designated) root[static_cast<std::size_t>(f.conclusion)] = 1;
    }
    std::vector<Propagation::Step> steps;
    for (std::size_t k = 0; k < f.nodes.size(); ++k) {
        const Node& nd = f.nodes[k];
        Propagation::Step s{STEP_CELL2, nd.a, nd.b, 0};
        switch (nd.op) {
        case NodeOp::var:
            s.op = STEP_VAR;
            s.a = nd.var;
            break;
        case NodeOp::con0:
            s.op = STEP_CELL;
            s.table = c.con[nd.con];
            break;
        case NodeOp::neg:
            s.op = c.neg >= 0 ? STEP_CELL1 : STEP_NEG;
            s.table = c.neg;
            break;
        case NodeOp::box:
            s.op = STEP_CELL1;
            s.table = c.box;
            break;
        case NodeOp::con1:
            s.op = STEP_CELL1;
            s.table = c.con[nd.con];
            break;
        case NodeOp::con2:
            s.table = c.con[nd.con];
            break;
        case NodeOp::aro:
            s.table = c.aro;
            if (root[k] != 0 && argument[k] == 0) s.op = STEP_ORDER;
            break;
        case NodeOp::fus:
            s.table = c.fus;
            break;
        case NodeOp::meet:
            s.op = STEP_MEET;
            break;
        case NodeOp::join:
            s.op = STEP_JOIN;
            break;
        }
        steps.push_back(s);
    }
    return steps;
}

// What the instance's node values say: an undefined meet or join (an order
// that is not a lattice) makes the formula undefined in the matrix, which
// then fails it, whatever else the instance gives.
Verdict verdict(const Propagation& p, const Formula& f, const Propagation::Step* steps,
                const int* v, bool undefined) {
    if (undefined) return Verdict::fails;
    // 1 designated, 0 not, -1 not known yet.
    auto designated = [&](int root) {
        const int x = v[root];
        if (x == UNREAD) {
            const Propagation::Step& s = steps[root];
            return below(*p.o, v[s.a], v[s.b]) ? 1 : 0;
        }
        return x < 0 ? -1 : p.m->des[x] != 0 ? 1 : 0;
    };
    bool premises = true;
    for (int r : f.premises) {
        const int d = designated(r);
        if (d == 0) return Verdict::holds;
        premises = premises && d == 1;
    }
    // 1 holds, 0 fails, -1 not known yet.
    auto related = [&]() {
        if (f.claim == Claim::designated) return designated(f.conclusion);
        const int x = v[f.left], y = v[f.conclusion];
        if (x < 0 || y < 0) return -1;
        if (f.claim == Claim::equal) return x == y ? 1 : 0;
        return below(*p.o, x, y) ? 1 : 0;
    };
    const int d = related();
    if (d == 1) return Verdict::holds;
    if (d == 0 && premises) return Verdict::fails;
    return Verdict::open;
}

// The variables' elements of an instance.
inline void instance_vars(const Formula& f, const Propagation::Instance& in, int* var) {
    for (int k = 0; k < f.nvars; ++k) var[k] = static_cast<int>(in.vars >> (4 * k) & 15u);
}

// One instance on the cells decided so far, its node values left in v.
Verdict judge(const Propagation& p, const Propagation::Instance& in, Open& open, int* v) {
    const Formula& f = p.g->axioms[in.axiom];
    int var[16];
    instance_vars(f, in, var);
    const Propagation::Step* steps = p.steps[in.axiom].data();
    bool undefined = false;
    for (std::size_t k = 0; k < f.nodes.size(); ++k)
        v[k] = step_value(p, steps[k], var, v, open, undefined);
    return verdict(p, f, steps, v, undefined);
}

int* node_values(Propagation& p, const Formula& f) {
    if (p.scratch.size() < f.nodes.size()) p.scratch.resize(f.nodes.size());
    return p.scratch.data();
}

void set_watch(Propagation& p, std::uint32_t id, int a, int b) {
    Propagation::Instance& in = p.instances[id];
    const auto old = static_cast<std::uint32_t>(static_cast<std::uint16_t>(in.watch[0])) |
                     static_cast<std::uint32_t>(static_cast<std::uint16_t>(in.watch[1])) << 16;
    p.trail.push_back({UNDO_WATCH, static_cast<std::int32_t>(id), old});
    for (int w : {a, b})
        if (w >= 0 && w != in.watch[0] && w != in.watch[1]) {
            std::int32_t& head = p.watch_head[static_cast<std::size_t>(w)];
            p.watchers.push_back({id, head});
            head = static_cast<std::int32_t>(p.watchers.size() - 1);
            p.trail.push_back({UNDO_LIST, w, 0});
        }
    in.watch[0] = static_cast<std::int16_t>(a);
    in.watch[1] = static_cast<std::int16_t>(b);
}

// The instance reads one open cell: its values that fail the instance go.
// `v` holds the node values judge found with the cell open: only the nodes
// it left unknown can depend on the cell, so only they are found again for
// each of its values.
bool narrow(Propagation& p, std::uint32_t id, int cell, const int* v) {
    const Propagation::Instance in = p.instances[id];
    const Formula& f = p.g->axioms[in.axiom];
    const Propagation::Step* steps = p.steps[in.axiom].data();
    const std::size_t nodes = f.nodes.size();
    if (p.trial.size() < nodes) p.trial.resize(nodes);
    int* t = p.trial.data();
    std::copy(v, v + nodes, t);
    std::vector<std::size_t>& again = p.again; // the nodes found again
    again.clear();
    for (std::size_t k = 0; k < nodes; ++k)
        if (v[k] == UNKNOWN) again.push_back(k);
    int var[16];
    instance_vars(f, in, var);
    std::uint32_t keep = 0;
    std::int8_t& at = p.val[static_cast<std::size_t>(cell)];
    for (std::uint32_t s = p.dom[static_cast<std::size_t>(cell)]; s != 0; s &= s - 1) {
        const int w = __builtin_ctz(s);
        at = static_cast<std::int8_t>(w);
        Open open;
        bool undefined = false;
        for (const std::size_t k : again) t[k] = step_value(p, steps[k], var, t, open, undefined);
        if (verdict(p, f, steps, t, undefined) != Verdict::fails) keep |= 1u << w;
    }
    at = -1;
    return restrict_cell(p, cell, keep);
}

// Judges an instance again; `other` is the watch it keeps if it can.
bool rejudge(Propagation& p, std::uint32_t id, int other) {
    Open open;
    int* v = node_values(p, p.g->axioms[p.instances[id].axiom]);
    const Verdict r = judge(p, p.instances[id], open, v);
    if (r == Verdict::fails) return false;
    if (r == Verdict::holds) {
        set_watch(p, id, -1, -1);
        return true;
    }
    if (open.count == 1) {
        set_watch(p, id, open.cell[0],
                  other >= 0 && other != open.cell[0] && p.val[static_cast<std::size_t>(other)] < 0
                      ? other
                      : -1);
        return narrow(p, id, open.cell[0], v);
    }
    if (other >= 0 && (other == open.cell[0] || other == open.cell[1]))
        set_watch(p, id, other, other == open.cell[0] ? open.cell[1] : open.cell[0]);
    else
        set_watch(p, id, open.cell[0], open.cell[1]);
    return true;
}

// The residuation of the implication by the fusion, cell by cell: for
// every a, b, c, a o b <= c exactly when a <= b -> c.
bool link(Propagation& p, int cell) {
    const Cells& c = p.cells;
    const int n = c.n;
    const std::uint32_t d = p.dom[static_cast<std::size_t>(cell)];
    if (cell >= c.fus) {
        const int a = (cell - c.fus) / n, b = (cell - c.fus) % n;
        for (int z = 0; z < n; ++z) {
            const std::uint32_t le = p.down[z];
            const int target = c.aro + b * n + z;
            if ((d & ~le) == 0) {
                if (!restrict_cell(p, target, p.o->above[a])) return false;
            } else if ((d & le) == 0) {
                if (!restrict_cell(p, target, p.all & ~p.o->above[a])) return false;
            }
        }
        return true;
    }
    const int b = (cell - c.aro) / n, z = (cell - c.aro) % n;
    for (int a = 0; a < n; ++a) {
        const std::uint32_t up = p.o->above[a];
        const int target = c.fus + a * n + b;
        if ((d & ~up) == 0) {
            if (!restrict_cell(p, target, p.down[z])) return false;
        } else if ((d & up) == 0) {
            if (!restrict_cell(p, target, p.all & ~p.down[z])) return false;
        }
    }
    return true;
}

bool is_linked(const Propagation& p, int cell) {
    const Cells& c = p.cells;
    return c.fus >= 0 && (cell >= c.fus || (cell >= c.aro && cell < c.aro + c.n * c.n));
}

} // namespace

bool restrict_cell(Propagation& p, int cell, std::uint32_t mask) {
    const auto k = static_cast<std::size_t>(cell);
    const std::uint32_t old = p.dom[k];
    const std::uint32_t now = old & mask;
    if (now == old) return true;
    if (now == 0) return false;
    p.trail.push_back({UNDO_DOMAIN, cell, old});
    p.dom[k] = now;
    const bool one = (now & (now - 1)) == 0;
    if (one) p.val[k] = static_cast<std::int8_t>(__builtin_ctz(now));
    if (one || is_linked(p, cell)) p.queue.push_back(one ? cell | DECIDED : cell);
    return true;
}

bool propagate(Propagation& p) {
    for (std::size_t head = 0; head < p.queue.size(); ++head) {
        const int entry = p.queue[head];
        const int cell = entry & ~DECIDED;
        bool fine = !is_linked(p, cell) || link(p, cell);
        if (fine && (entry & DECIDED) != 0) {
            // Nothing is added to the list of a decided cell on the way.
            for (std::int32_t i = p.watch_head[static_cast<std::size_t>(cell)]; i >= 0 && fine;
                 i = p.watchers[static_cast<std::size_t>(i)].next) {
                const std::uint32_t id = p.watchers[static_cast<std::size_t>(i)].instance;
                const Propagation::Instance& in = p.instances[id];
                if (in.watch[0] != cell && in.watch[1] != cell) continue;
                fine = rejudge(p, id, in.watch[0] == cell ? in.watch[1] : in.watch[0]);
            }
        }
        if (!fine) {
            p.queue.clear();
            return false;
        }
    }
    p.queue.clear();
    return true;
}

void undo_to(Propagation& p, std::size_t mark) {
    while (p.trail.size() > mark) {
        const Propagation::Undo u = p.trail.back();
        p.trail.pop_back();
        const auto k = static_cast<std::size_t>(u.at);
        switch (u.kind) {
        case UNDO_DOMAIN:
            p.dom[k] = u.old;
            p.val[k] = -1;
            break;
        case UNDO_WATCH:
            p.instances[k].watch[0] = static_cast<std::int16_t>(u.old & 0xffffu);
            p.instances[k].watch[1] = static_cast<std::int16_t>(u.old >> 16);
            break;
        default:
            p.watch_head[k] = p.watchers.back().next;
            p.watchers.pop_back();
        }
    }
}

bool start_propagation(Propagation& p, const Generation& g, const Order& o, const Matrix& m) {
    p.g = &g;
    p.o = &o;
    p.m = &m;
    const int n = o.n;
    p.cells = cells_for(g, n);
    const Cells& c = p.cells;
    p.all = (1u << n) - 1;
    for (int z = 0; z < n; ++z) {
        p.down[z] = 0;
        for (int x = 0; x < n; ++x)
            if (below(o, x, z)) p.down[z] |= 1u << x;
    }
    const auto count = static_cast<std::size_t>(c.count);
    p.dom.assign(count, p.all);
    p.val.assign(count, -1);
    p.watch_head.assign(count, -1);
    p.watchers.clear();
    p.instances.clear();
    p.trail.clear();
    p.queue.clear();
    std::uint32_t designated = 0;
    for (int x = 0; x < n; ++x)
        if (m.des[x] != 0) designated |= 1u << x;
    bool fine = true;
    // A fixed implication leaves each of its cells one value: a -> b = b.
    if (g.fixed_implication)
        for (int x = 0; x < n && fine; ++x)
            for (int y = 0; y < n && fine; ++y) fine = restrict_cell(p, c.aro + x * n + y, 1u << y);
    if (g.order_by_designation)
        for (int x = 0; x < n && fine; ++x)
            for (int y = 0; y < n && fine; ++y)
                fine = restrict_cell(p, c.aro + x * n + y,
                                     below(o, x, y) ? designated : p.all & ~designated);
    if (c.fus >= 0)
        for (int k = c.aro; k < c.aro + n * n; ++k) p.queue.push_back(k);
    p.steps.clear();
    for (const Formula& f : g.axioms) p.steps.push_back(steps_of(f, c, g.order_by_designation));
    // An axiom with more instances than PROPAGATED (many variables on many
    // elements) is checked on the finished tables only: its instances would
    // take more memory than the search gains by them.
    // An instance holds its variables in four bits each: one of more than
    // 16 variables is checked on the finished tables too.
    constexpr std::uint64_t PROPAGATED = 1u << 22;
    p.propagated.assign(g.axioms.size(), false);
    // The axioms' instances are made in turns, one of each axiom a turn,
    // each followed by what it implies. Most units fail on one axiom early
    // (MV-algebras of 14 elements walked over every lattice: 26,195 of
    // 28,484 units on the contraposition), so the instances of
    // the others are then never made, whichever axiom it is and wherever
    // it is written. The cells left are the same in any order: an instance
    // takes out of a cell only the values that fail it with the cells
    // decided, and more decided cells only take out more. So the search and
    // what it writes do not depend on the order.
    struct Cursor {
        std::size_t axiom;
        int nvars;
        std::uint64_t left, vars; // the assignment, counted up in base n
    };
    std::vector<Cursor> cursors;
    for (std::size_t i = 0; i < g.axioms.size() && g.propagate; ++i) {
        const int nvars = g.axioms[i].nvars;
        std::uint64_t instances = 1;
        for (int k = 0; k < nvars && instances <= PROPAGATED; ++k)
            instances *= static_cast<std::uint64_t>(n);
        if (instances > PROPAGATED || nvars > 16) continue;
        p.propagated[i] = true;
        cursors.push_back({i, nvars, instances, 0});
    }
    for (bool more = true; more && fine;) {
        more = false;
        for (Cursor& at : cursors) {
            if (at.left == 0 || !fine) continue;
            --at.left;
            more = true;
            const auto id = static_cast<std::uint32_t>(p.instances.size());
            p.instances.push_back({at.vars, static_cast<std::uint16_t>(at.axiom), {-1, -1}});
            for (int k = 0; k < at.nvars; ++k) {
                const std::uint64_t digit = at.vars >> (4 * k) & 15u;
                at.vars &= ~(15ull << (4 * k));
                if (digit + 1 < static_cast<std::uint64_t>(n)) {
                    at.vars |= (digit + 1) << (4 * k);
                    break;
                }
            }
            fine = rejudge(p, id, -1);
            // One that holds whatever the cells are is not kept.
            if (fine && p.instances.back().watch[0] < 0) p.instances.pop_back();
            fine = fine && propagate(p);
        }
    }
    fine = fine && propagate(p);
    // What holds over the whole unit is never taken back.
    p.trail.clear();
    return fine;
}
