// The searches propagate every assignment to a fixed point with a work list.
// Each assigned element, when taken from the list, is combined with every
// element assigned so far. So a map that becomes complete has been checked at
// every pair, and commutes with every operation. The search branches on
// generators first: once the elements that generate the source have images,
// propagation usually forces the rest.
#include "algebra/hom_search.h"

#include "algebra/unary_graph.h"
#include "record/RM_bits.h"

#include <cstdint>

namespace {

struct State {
    int h[MAXEL];
    std::uint32_t used; // images taken so far
};

struct Search {
    const OpView& s;
    const OpView& t;
    const int* order;
    HomKind kind;

    bool assign(State& st, std::uint8_t k, std::uint8_t v, int* queue, int& nq) const {
        if (k == NONE) return true;  // not an element of the source: imposes nothing
        if (v == NONE) return false; // not an element of the target: a conflict
        if (st.h[k] == v) return true;
        if (st.h[k] >= 0) return false;
        if (kind == HomKind::injective && (st.used >> v & 1u) != 0) return false;
        st.h[k] = v;
        st.used |= 1u << v;
        queue[nq++] = k;
        return true;
    }

    // Everything the assignments in the queue force, to a fixed point.
    bool propagate(State& st, int* queue, int nq) const {
        while (nq > 0) {
            int x = queue[--nq];
            auto v = static_cast<std::uint8_t>(st.h[x]);
            for (int u = 0; u < s.nun; ++u)
                if (!assign(st, s.U(u, x), t.U(u, v), queue, nq)) return false;
            for (int y = 0; y < s.n; ++y) {
                if (st.h[y] < 0) continue;
                auto w = static_cast<std::uint8_t>(st.h[y]);
                for (int b = 0; b < s.nbin; ++b) {
                    if (!assign(st, s.B(b, x, y), t.B(b, v, w), queue, nq)) return false;
                    if (!assign(st, s.B(b, y, x), t.B(b, w, v), queue, nq)) return false;
                }
            }
        }
        return true;
    }

    bool meets_condition(const State& st) const {
        switch (kind) {
        case HomKind::nonconstant:
            for (int x = 1; x < s.n; ++x)
                if (st.h[x] != st.h[0]) return true;
            return false;
        case HomKind::onto:
            return st.used == (1u << t.n) - 1;
        default:
            return true;
        }
    }

    bool solve(State& st) const {
        int best = -1, assigned = 0;
        for (int k = 0; k < s.n; ++k) {
            if (st.h[order[k]] >= 0)
                ++assigned;
            else if (best < 0)
                best = order[k];
        }
        if (best < 0) return meets_condition(st);
        if (kind == HomKind::onto && s.n - assigned < t.n - count_bits(st.used)) return false;
        std::uint32_t all = (1u << t.n) - 1;
        // For a map that is not constant, try first an image that differs
        // from those given so far.
        std::uint32_t first = all;
        if (kind == HomKind::nonconstant && assigned > 0) first = all & ~st.used;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::uint32_t set = pass == 0 ? first : all & ~first; set != 0; set &= set - 1) {
                auto c = static_cast<std::uint8_t>(__builtin_ctz(set));
                State next = st;
                int queue[MAXEL];
                int nq = 0;
                if (!assign(next, static_cast<std::uint8_t>(best), c, queue, nq) ||
                    !propagate(next, queue, nq))
                    continue;
                if (solve(next)) {
                    st = next;
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace

bool commutes(const OpView& s, const OpView& t, const int* h) {
    for (int u = 0; u < s.nun; ++u)
        for (int x = 0; x < s.n; ++x) {
            std::uint8_t k = s.U(u, x);
            if (k != NONE && h[k] != t.U(u, static_cast<std::uint8_t>(h[x]))) return false;
        }
    for (int b = 0; b < s.nbin; ++b)
        for (int x = 0; x < s.n; ++x)
            for (int y = 0; y < s.n; ++y) {
                std::uint8_t k = s.B(b, x, y);
                if (k == NONE) continue;
                std::uint8_t v =
                    t.B(b, static_cast<std::uint8_t>(h[x]), static_cast<std::uint8_t>(h[y]));
                if (v == NONE || h[k] != v) return false;
            }
    return true;
}

namespace {

// The first assignment sends g (which alone generates the source) to c. It is
// filtered by what every map sending g to c must satisfy.
// - A map h commutes with the operations at g. Where the source fixes g
//   (u(g) = g, or b(g, g) = g with b(g, g) defined), the target must fix c.
// - A constant map needs c fixed by every operation that the source defines
//   at g.
// - A one-to-one map also keeps every operation that does not fix g from
//   fixing c. Maps out of a simple source are constant or one-to-one, since
//   their kernel is a congruence.
// - With total source operations, the image of h is the subalgebra that c
//   generates. So it has at most as many elements as the source; all of the
//   target for a map onto it; and exactly as many for a one-to-one map. Then
//   h is an isomorphism onto it, and the refined hash of c must repeat every
//   fact about g.
std::uint32_t first_images(const HomInfo& s, const HomInfo& t, HomKind kind) {
    int g = s.order[0];
    int n = s.v.n;
    std::uint64_t all_unary = s.v.nun == 64 ? ~0ULL : (1ULL << s.v.nun) - 1;
    std::uint64_t defined = s.binary_defined[g];
    std::uint32_t allowed = 0;
    for (int c = 0; c < t.v.n; ++c) {
        if ((t.binary_defined[c] & defined) != defined) continue;
        std::uint64_t ufix = t.unary_fixed[c], bfix = t.binary_fixed[c] & defined;
        if ((ufix & s.unary_fixed[g]) != s.unary_fixed[g] ||
            (bfix & s.binary_fixed[g]) != s.binary_fixed[g])
            continue;
        bool one_to_one = ufix == s.unary_fixed[g] && bfix == s.binary_fixed[g];
        bool constant = ufix == all_unary && bfix == defined;
        int size = t.gen_size[c];
        if (s.total) {
            if (size > n) continue;
            one_to_one = one_to_one && size == n && t.refined[c] == s.refined[g];
            constant = constant && size == 1;
        }
        bool ok = true;
        switch (kind) {
        case HomKind::any:
            ok = !s.simple || one_to_one || constant;
            break;
        case HomKind::nonconstant:
            ok = s.simple ? one_to_one : !(s.total && size == 1);
            break;
        case HomKind::onto:
            ok = (!s.simple || one_to_one) && !(s.total && size != t.v.n);
            break;
        case HomKind::injective:
            ok = one_to_one;
            break;
        }
        if (ok) allowed |= 1u << c;
    }
    return allowed;
}

} // namespace

MapStart map_start(const HomInfo& si, const HomInfo& ti, HomKind kind) {
    MapStart start;
    if (kind == HomKind::any && ti.absorbing >= 0)
        start.constant = true;
    else if (si.ngen == 1)
        start.images = first_images(si, ti, kind);
    else
        start.images = (1u << ti.v.n) - 1;
    return start;
}

bool map_from(const HomInfo& si, const HomInfo& ti, HomKind kind, const MapStart& start, int* map) {
    const OpView& s = si.v;
    if (start.constant) {
        for (int x = 0; x < s.n; ++x) map[x] = ti.absorbing;
        return true;
    }
    int decided = unary_graph_map(si, ti.v, kind, map);
    if (decided >= 0) return decided == 1;
    Search search{s, ti.v, si.order, kind};
    State st;
    st.used = 0;
    for (int& e : st.h) e = -1;
    int queue[MAXEL];
    int nq = 0;
    if (si.ngen == 1) {
        int g = si.order[0];
        for (std::uint32_t set = start.images; set != 0; set &= set - 1) {
            State next = st;
            nq = 0;
            if (!search.assign(next, static_cast<std::uint8_t>(g),
                               static_cast<std::uint8_t>(__builtin_ctz(set)), queue, nq) ||
                !search.propagate(next, queue, nq) || !search.solve(next))
                continue;
            for (int x = 0; x < s.n; ++x) map[x] = next.h[x];
            return true;
        }
        return false;
    }
    if (!search.solve(st)) return false;
    for (int x = 0; x < s.n; ++x) map[x] = st.h[x];
    return true;
}

bool find_map(const HomInfo& si, const HomInfo& ti, HomKind kind, int* map) {
    const OpView& s = si.v;
    const OpView& t = ti.v;
    bool empty = true;
    for (int x = 0; x < s.n; ++x) empty = empty && map[x] < 0;
    if (empty) return map_from(si, ti, kind, map_start(si, ti, kind), map);
    Search search{s, t, si.order, kind};
    State st;
    st.used = 0;
    for (int& e : st.h) e = -1;
    int queue[MAXEL];
    int nq = 0;
    for (int x = 0; x < s.n; ++x)
        if (map[x] >= 0) {
            if (map[x] >= t.n) return false;
            if (!search.assign(st, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(map[x]),
                               queue, nq))
                return false;
        }
    if (!search.propagate(st, queue, nq) || !search.solve(st)) return false;
    for (int x = 0; x < s.n; ++x) map[x] = st.h[x];
    return true;
}

int find_hom(const Matrix& source, const Matrix& target, HomKind kind, int* map) {
    std::uint8_t sbuf[MAXTABLES], tbuf[MAXTABLES];
    std::size_t used;
    OpView s = op_view(source, source, sbuf, used);
    OpView t = op_view(target, source, tbuf, used);
    return find_map(hom_info(s), hom_info(t), kind, map) ? 1 : 0;
}

bool is_homomorphism(const Matrix& source, const Matrix& target, const int* map) {
    for (int x = 0; x <= source.siz; ++x)
        if (map[x] < 0 || map[x] > target.siz) return false;
    std::uint8_t sbuf[MAXTABLES], tbuf[MAXTABLES];
    std::size_t used;
    OpView s = op_view(source, source, sbuf, used);
    OpView t = op_view(target, source, tbuf, used);
    return commutes(s, t, map);
}
