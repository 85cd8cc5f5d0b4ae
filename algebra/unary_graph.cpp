// On the functional graph of f every element leads into exactly one cycle;
// the elements that lead into one cycle form a component, and components
// are mapped independently. A component whose cycle c_0 .. c_{L-1} has
// c_0 sent to y0 has c_i sent to g^i(y0), so g^L(y0) = y0. An element z off
// the cycle, below p = f(z), goes to some w with g(w) = h(p). Working from
// the leaves up, A(x) is the set of images of x under which everything that
// leads into x can still be mapped, and N(x) those of them under which that
// can be done without sending all of it to one element.
#include "algebra/unary_graph.h"

#include "record/RM_bits.h"

#include <cstdint>

namespace {

constexpr std::uint32_t bit(int e) {
    return 1u << e;
}

// Which operations are inert, and which one unary operation is not.
// Returns false when the shape does not fit; `u` is -1 when every unary
// operation is the identity in both algebras.
bool fits(const HomInfo& si, const OpView& t, int& u) {
    const OpView& s = si.v;
    if (s.partial || t.partial) return false;
    std::uint64_t all_binary = s.nbin == 64 ? ~0ULL : (1ULL << s.nbin) - 1;
    if ((si.binary_first | si.binary_second) != all_binary) return false;
    // The same projection in both (of one element, a table is both).
    for (int b = 0; b < s.nbin; ++b) {
        bool first = (si.binary_first >> b & 1u) != 0, second = (si.binary_second >> b & 1u) != 0;
        for (int x = 0; x < t.n; ++x)
            for (int y = 0; y < t.n; ++y) {
                first = first && t.B(b, x, y) == x;
                second = second && t.B(b, x, y) == y;
            }
        if (!first && !second) return false;
    }
    u = -1;
    for (int k = 0; k < s.nun; ++k) {
        bool inert = (si.unary_identity >> k & 1u) != 0;
        for (int y = 0; y < t.n && inert; ++y) inert = t.U(k, y) == y;
        if (inert) continue;
        if (u >= 0) return false;
        u = k;
    }
    return true;
}

struct Graphs {
    int n = 0, m = 0;
    int f[MAXEL], g[MAXEL];
    std::uint32_t pre[MAXEL]; // pre[y]: the w with g(w) = y
    std::uint32_t all = 0;    // every target element
    bool on_cycle[MAXEL];
    int leaves_first[MAXEL]; // the elements off the cycles, each before f of it
    int off = 0;
    std::uint32_t A[MAXEL], N[MAXEL];
};

// The images under g of a set of target elements.
std::uint32_t image(const Graphs& gr, std::uint32_t set) {
    std::uint32_t out = 0;
    for (; set != 0; set &= set - 1) out |= bit(gr.g[__builtin_ctz(set)]);
    return out;
}

// The y for which z, below an element sent to y, can go to some w other than
// y, or to y itself with what leads into z not all sent to y.
std::uint32_t spread_below(const Graphs& gr, int z) {
    std::uint32_t out = 0;
    for (int y = 0; y < gr.m; ++y)
        if ((gr.pre[y] & gr.A[z] & ~bit(y)) != 0 || (gr.g[y] == y && (gr.N[z] >> y & 1u) != 0))
            out |= bit(y);
    return out;
}

void build(Graphs& gr) {
    int indegree[MAXEL] = {};
    for (int x = 0; x < gr.n; ++x) ++indegree[gr.f[x]];
    for (int x = 0; x < gr.n; ++x) {
        gr.on_cycle[x] = true;
        gr.A[x] = gr.all;
        gr.N[x] = 0;
    }
    for (int x = 0; x < gr.n; ++x)
        if (indegree[x] == 0) {
            gr.on_cycle[x] = false;
            gr.leaves_first[gr.off++] = x;
        }
    // Everything that leads into z is done before z is taken.
    for (int k = 0; k < gr.off; ++k) {
        int z = gr.leaves_first[k];
        int p = gr.f[z];
        gr.N[z] &= gr.A[z];
        gr.A[p] &= image(gr, gr.A[z]);
        gr.N[p] |= spread_below(gr, z);
        if (--indegree[p] == 0) {
            gr.on_cycle[p] = false;
            gr.leaves_first[gr.off++] = p;
        }
    }
    for (int x = 0; x < gr.n; ++x)
        if (gr.on_cycle[x]) gr.N[x] &= gr.A[x];
}

struct Component {
    int first = 0, length = 0;   // a cycle element, and the cycle's length
    std::uint32_t starts = 0;    // the y0 that c_0 may go to
    std::uint32_t spreading = 0; // the y0 under which the component is not sent to one element
};

Component component(const Graphs& gr, int c0) {
    Component c;
    c.first = c0;
    for (int x = c0;;) {
        ++c.length;
        x = gr.f[x];
        if (x == c0) break;
    }
    for (int y0 = 0; y0 < gr.m; ++y0) {
        bool ok = true, spreads = gr.g[y0] != y0;
        int x = c0, y = y0;
        for (int i = 0; i < c.length && ok; ++i) {
            ok = (gr.A[x] >> y & 1u) != 0;
            spreads = spreads || (gr.N[x] >> y & 1u) != 0;
            x = gr.f[x];
            y = gr.g[y];
        }
        if (ok && y == y0) {
            c.starts |= bit(y0);
            if (spreads) c.spreading |= bit(y0);
        }
    }
    return c;
}

// Sends the cycle from c.first with c_0 to y0 and marks the cycle elements
// whose in-trees must spread when `spread` is asked for.
void send_cycle(const Graphs& gr, const Component& c, int y0, bool spread, int* h, int* forced) {
    int x = c.first, y = y0;
    for (int i = 0; i < c.length; ++i) {
        h[x] = y;
        x = gr.f[x];
        y = gr.g[y];
    }
    if (!spread || gr.g[y0] != y0) return;
    // All of the cycle goes to y0: an in-tree must spread. Walk down from a
    // cycle element where one can, choosing the images that do it.
    x = c.first;
    while ((gr.N[x] >> y0 & 1u) == 0) x = gr.f[x];
    for (bool done = false; !done;) {
        int next = -1;
        for (int z = 0; z < gr.n && !done; ++z) {
            if (gr.on_cycle[z] || gr.f[z] != x) continue;
            std::uint32_t other = gr.pre[y0] & gr.A[z] & ~bit(y0);
            if (other != 0) {
                forced[z] = __builtin_ctz(other);
                done = true;
            } else if (next < 0 && (gr.N[z] >> y0 & 1u) != 0) {
                next = z;
            }
        }
        if (done) break;
        forced[next] = y0;
        x = next;
    }
}

// The elements off the cycles, each after f of it: a forced image where one
// was chosen, else the least that keeps everything below mappable.
void send_trees(const Graphs& gr, const int* forced, int* h) {
    for (int k = gr.off - 1; k >= 0; --k) {
        int z = gr.leaves_first[k];
        h[z] = forced[z] >= 0 ? forced[z] : __builtin_ctz(gr.pre[h[gr.f[z]]] & gr.A[z]);
    }
}

} // namespace

int unary_graph_map(const HomInfo& si, const OpView& t, HomKind kind, int* map) {
    if (kind != HomKind::any && kind != HomKind::nonconstant) return -1;
    int u;
    if (!fits(si, t, u)) return -1;
    const OpView& s = si.v;
    Graphs gr;
    gr.n = s.n;
    gr.m = t.n;
    gr.all = (1u << t.n) - 1;
    for (int x = 0; x < s.n; ++x) gr.f[x] = u < 0 ? x : s.U(u, x);
    for (int y = 0; y < t.n; ++y) gr.pre[y] = 0;
    for (int y = 0; y < t.n; ++y) {
        gr.g[y] = u < 0 ? y : t.U(u, y);
        gr.pre[gr.g[y]] |= bit(y);
    }
    build(gr);
    Component comps[MAXEL];
    int ncomps = 0, spreading = -1;
    bool seen[MAXEL] = {};
    for (int x = 0; x < s.n; ++x) {
        if (!gr.on_cycle[x] || seen[x]) continue;
        Component c = component(gr, x);
        if (c.starts == 0) return 0;
        for (int y = x;;) {
            seen[y] = true;
            y = gr.f[y];
            if (y == x) break;
        }
        if (spreading < 0 && c.spreading != 0) spreading = ncomps;
        comps[ncomps++] = c;
    }
    std::uint32_t fixed = 0;
    for (int y = 0; y < t.n; ++y)
        if (gr.g[y] == y) fixed |= bit(y);
    int h[MAXEL], forced[MAXEL];
    for (int x = 0; x < s.n; ++x) forced[x] = -1;
    if (kind == HomKind::any || spreading >= 0) {
        for (int k = 0; k < ncomps; ++k) {
            bool spread = k == spreading && kind == HomKind::nonconstant;
            std::uint32_t from = spread ? comps[k].spreading : comps[k].starts;
            send_cycle(gr, comps[k], __builtin_ctz(from), spread, h, forced);
        }
    } else {
        // Every component goes to one fixed element: two components to two.
        if (ncomps < 2 || count_bits(fixed) < 2) return 0;
        int a = __builtin_ctz(fixed), b = __builtin_ctz(fixed & (fixed - 1));
        for (int k = 0; k < ncomps; ++k) send_cycle(gr, comps[k], k == 1 ? b : a, false, h, forced);
    }
    send_trees(gr, forced, h);
    for (int x = 0; x < s.n; ++x) map[x] = h[x];
    return 1;
}
