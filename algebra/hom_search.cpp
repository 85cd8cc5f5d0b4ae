// The searches propagate every assignment to a fixed point with a work list.
// Each assigned element, when taken from the list, is combined with every
// element assigned so far. So a map that becomes complete has been checked at
// every pair, and commutes with every operation. The plain search branches on
// generators first: once the elements that generate the source have images,
// propagation usually forces the rest, and almost every search ends within a
// few tries. Where it does not (partial operations, as a poset's missing
// joins give, or operations that say little), the plain search gives up
// after a few dozen tries and a search with domains starts again: it keeps
// the images each element may still take, consistent with every operation,
// and branches on the element with the fewest. It finds a map exactly when
// the plain search would, though not always the same one.
#include "algebra/hom_search.h"

#include "algebra/unary_graph.h"
#include "record/RM_bits.h"

#include <cstdint>

namespace {

// Assignments the plain search tries before it gives up and the search starts
// again with domains. Most searches end within a few, where keeping domains
// costs more than it saves; a search that has not ended by then may be long.
constexpr int kPlainTries = 64;

// A partial map. With domains, also what the domains of the search know.
template <bool Domains> struct State {
    int h[MAXEL];       // the image of each source element, or -1
    std::uint32_t used; // images taken so far
};
template <> struct State<true> {
    int h[MAXEL];
    std::uint32_t used;
    std::uint32_t placed;  // source elements that have an image
    std::uint32_t applied; // placed elements whose domains are their images
    std::uint32_t pending; // elements whose domains changed since the last narrowing
    int depth;             // the row of the search's domains that is this state's
};

template <bool Domains> State<Domains> empty_state() {
    State<Domains> st;
    st.used = 0;
    for (int& e : st.h) e = -1;
    if constexpr (Domains) {
        st.placed = st.applied = 0;
        st.pending = ~0u; // nothing is narrowed yet
        st.depth = 0;
    }
    return st;
}

// True when exchanging x and y is an automorphism of the view.
bool exchangeable(const OpView& s, int x, int y) {
    auto swap = [&](std::uint8_t a) -> std::uint8_t {
        return a == x ? static_cast<std::uint8_t>(y) : a == y ? static_cast<std::uint8_t>(x) : a;
    };
    for (int u = 0; u < s.nun; ++u)
        for (int a = 0; a < s.n; ++a)
            if (s.U(u, swap(static_cast<std::uint8_t>(a))) != swap(s.U(u, a))) return false;
    for (int b = 0; b < s.nbin; ++b)
        for (int a = 0; a < s.n; ++a)
            for (int c = 0; c < s.n; ++c)
                if (s.B(b, swap(static_cast<std::uint8_t>(a)),
                        swap(static_cast<std::uint8_t>(c))) != swap(s.B(b, a, c)))
                    return false;
    return true;
}

// Twins are source elements that an exchange of the two leaves the source as
// it is; being twins is an equivalence, and any permutation of a class of
// twins is an automorphism. A map composed with an automorphism is a map of
// the same kind, so some map of the kind, if any, sends each class in
// increasing order (strictly for a one-to-one map). `next[x]` gets the next
// twin of x above it, or -1. Elements in `fixed` (whose images are given)
// are left out, so the automorphisms keep their images.
void twin_chains(const OpView& s, std::uint32_t fixed, int* next) {
    int first[MAXEL], last[MAXEL]; // the lowest and the highest member of each class so far
    int classes = 0;
    for (int x = 0; x < s.n; ++x) next[x] = -1;
    for (int x = 0; x < s.n; ++x) {
        if (fixed >> x & 1u) continue;
        int c = 0;
        while (c < classes && !exchangeable(s, first[c], x)) ++c;
        if (c == classes) {
            first[classes] = last[classes] = x;
            ++classes;
        } else {
            next[last[c]] = x;
            last[c] = x;
        }
    }
}

// A depth-first search over the images of the source elements, each image
// tried from the lowest. With Domains it also keeps, for every element
// without an image, the images it may still take; an image leaves a domain
// only when no map below the state gives it.
template <bool Domains> struct Search {
    const OpView& s;
    const OpView& t;
    const int* order;
    HomKind kind;
    Search(const OpView& source, const OpView& target, const int* assign_order, HomKind k)
        : s(source), t(target), order(assign_order), kind(k) {
        if constexpr (Domains)
            for (int x = 0; x < s.n; ++x) domains[0][x] = (1u << t.n) - 1;
    }
    // The plain search counts its tries and gives up after kPlainTries.
    mutable int tried = 0;
    mutable bool gave_up = false;
    // With Domains, the images each source element may still take, a row for
    // each depth of the search: a child copies its parent's row into the
    // next. Kept out of the states, which are copied at every step.
    mutable std::uint32_t domains[Domains ? MAXEL + 1 : 1][MAXEL];
    // With Domains, the next twin of each element (see twin_chains), or -1.
    int twin_next[MAXEL];

    // Called only where Domains holds.
    const std::uint32_t* dom(const State<Domains>& st) const { return domains[st.depth]; }

    bool assign(State<Domains>& st, std::uint8_t k, std::uint8_t v, int* queue, int& nq) const {
        if (k == NONE) return true;  // not an element of the source: imposes nothing
        if (v == NONE) return false; // not an element of the target: a conflict
        if (st.h[k] == v) return true;
        if (st.h[k] >= 0) return false;
        if (kind == HomKind::injective && (st.used >> v & 1u) != 0) return false;
        if constexpr (Domains) {
            if ((dom(st)[k] >> v & 1u) == 0) return false;
            st.placed |= 1u << k;
        }
        st.h[k] = v;
        st.used |= 1u << v;
        queue[nq++] = k;
        return true;
    }

    // Everything the assignments in the queue force, to a fixed point.
    bool propagate(State<Domains>& st, int* queue, int nq) const {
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

    // Generalised arc consistency on one constraint h(k) = op(h(x), h(y)) of
    // a binary operation (y < 0: h(k) = op(h(x)) of a unary one): every image
    // left to x, y or k must take part in some choice of images within the
    // domains that satisfies it. Narrows the three domains; marks those that
    // shrink in `changed`. False when one becomes empty.
    bool revise(std::uint32_t* d, int op, int x, int y, std::uint8_t k,
                std::uint32_t& changed) const {
        std::uint32_t sx = 0, sy = 0, sk = 0;
        for (std::uint32_t xs = d[x]; xs != 0; xs &= xs - 1) {
            auto c1 = static_cast<std::uint8_t>(__builtin_ctz(xs));
            if (y < 0) {
                std::uint8_t w = t.U(op, c1);
                if (w == NONE || (d[k] >> w & 1u) == 0 || (k == x && w != c1)) continue;
                sx |= 1u << c1;
                sk |= 1u << w;
                continue;
            }
            std::uint32_t ys = y == x ? 1u << c1 : d[y];
            for (; ys != 0; ys &= ys - 1) {
                auto c2 = static_cast<std::uint8_t>(__builtin_ctz(ys));
                std::uint8_t w = t.B(op, c1, c2);
                if (w == NONE || (d[k] >> w & 1u) == 0 || (k == x && w != c1) ||
                    (k == y && w != c2))
                    continue;
                sx |= 1u << c1;
                sy |= 1u << c2;
                sk |= 1u << w;
            }
        }
        auto keep = [&](int e, std::uint32_t support) {
            if ((d[e] & ~support) == 0) return;
            d[e] &= support;
            changed |= 1u << e;
        };
        keep(x, sx);
        if (y >= 0) keep(y, sy);
        keep(k, sk);
        return sx != 0;
    }

    // True when the domains leave each source element an image of its own: a
    // matching of elements to images, grown one element at a time along
    // augmenting paths.
    bool distinct_images(const std::uint32_t* d) const {
        int owner[MAXEL]; // the element matched to each image, or -1
        for (int& o : owner) o = -1;
        for (int x = 0; x < s.n; ++x) {
            std::uint32_t seen = 0;
            if (!augment(d, x, owner, seen)) return false;
        }
        return true;
    }

    bool augment(const std::uint32_t* d, int x, int* owner, std::uint32_t& seen) const {
        for (std::uint32_t cs = d[x] & ~seen; cs != 0; cs &= cs - 1) {
            int c = __builtin_ctz(cs);
            if (seen >> c & 1u) continue;
            seen |= 1u << c;
            if (owner[c] < 0 || augment(d, owner[c], owner, seen)) {
                owner[c] = x;
                return true;
            }
        }
        return false;
    }

    // Narrows the domains of the state to arc consistency with every
    // operation, an element with one image left taking it (and what that
    // forces being propagated), until nothing changes. The plain search does
    // nothing here.
    bool narrow(State<Domains>& st) const {
        if constexpr (Domains) {
            std::uint32_t* d = domains[st.depth];
            std::uint32_t all = (1u << s.n) - 1;
            std::uint32_t changed = st.pending & all;
            st.pending = 0;
            while (true) {
                // Elements placed since the last round: their domain is
                // their image.
                for (std::uint32_t xs = st.placed & ~st.applied; xs != 0; xs &= xs - 1) {
                    int x = __builtin_ctz(xs);
                    d[x] = 1u << st.h[x];
                    changed |= 1u << x;
                }
                st.applied = st.placed;
                if (changed == 0) break;
                std::uint32_t next = 0;
                if (kind == HomKind::injective)
                    for (std::uint32_t xs = changed & st.placed; xs != 0; xs &= xs - 1) {
                        int x = __builtin_ctz(xs);
                        for (std::uint32_t zs = all & ~st.placed; zs != 0; zs &= zs - 1) {
                            int z = __builtin_ctz(zs);
                            if ((d[z] & d[x]) == 0) continue;
                            d[z] &= ~d[x];
                            next |= 1u << z;
                            if (d[z] == 0) return false;
                        }
                    }
                for (int x = 0; x < s.n; ++x) {
                    for (int u = 0; u < s.nun; ++u) {
                        std::uint8_t k = s.U(u, x);
                        if (k == NONE || ((changed >> x | changed >> k) & 1u) == 0) continue;
                        if (!revise(d, u, x, -1, k, next)) return false;
                    }
                    for (int y = 0; y < s.n; ++y)
                        for (int b = 0; b < s.nbin; ++b) {
                            std::uint8_t k = s.B(b, x, y);
                            if (k == NONE ||
                                ((changed >> x | changed >> y | changed >> k) & 1u) == 0)
                                continue;
                            if (!revise(d, b, x, y, k, next)) return false;
                        }
                }
                if (kind == HomKind::onto) {
                    std::uint32_t reach = 0;
                    for (int x = 0; x < s.n; ++x) reach |= d[x];
                    if (reach != (1u << t.n) - 1) return false;
                }
                // A one-to-one map needs distinct images within the domains.
                if (kind == HomKind::injective && !distinct_images(d)) return false;
                // Twins take increasing images.
                for (int x = 0; x < s.n; ++x) {
                    int y = twin_next[x];
                    if (y < 0) continue;
                    int above = kind == HomKind::injective ? 1 : 0;
                    int low = __builtin_ctz(d[x]) + above;
                    int high = 31 - __builtin_clz(d[y]) - above;
                    std::uint32_t from_low = low > 31 ? 0 : ~0u << low;
                    std::uint32_t to_high = high < 0 ? 0 : ~0u >> (31 - high);
                    if ((d[y] & ~from_low) != 0) {
                        d[y] &= from_low;
                        next |= 1u << y;
                    }
                    if ((d[x] & ~to_high) != 0) {
                        d[x] &= to_high;
                        next |= 1u << x;
                    }
                    if (d[x] == 0 || d[y] == 0) return false;
                }
                // An element left one image takes it.
                int queue[MAXEL];
                int nq = 0;
                for (std::uint32_t zs = all & ~st.placed; zs != 0; zs &= zs - 1) {
                    int z = __builtin_ctz(zs);
                    if ((d[z] & (d[z] - 1)) == 0 &&
                        !assign(st, static_cast<std::uint8_t>(z),
                                static_cast<std::uint8_t>(__builtin_ctz(d[z])), queue, nq))
                        return false;
                }
                if (!propagate(st, queue, nq)) return false;
                changed = next;
            }
        }
        (void)st;
        return true;
    }

    bool meets_condition(const State<Domains>& st) const {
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

    // The state after the image c of `best`, and all it forces: false on a
    // conflict.
    bool step(const State<Domains>& st, int best, std::uint8_t c, State<Domains>& next) const {
        next = st;
        return step_on(next, best, c);
    }

    // The same in place: `st` becomes its own child.
    bool step_on(State<Domains>& st, int best, std::uint8_t c) const {
        if constexpr (Domains) {
            for (int x = 0; x < s.n; ++x) domains[st.depth + 1][x] = domains[st.depth][x];
            ++st.depth;
        }
        int queue[MAXEL];
        int nq = 0;
        return assign(st, static_cast<std::uint8_t>(best), c, queue, nq) &&
               propagate(st, queue, nq) && narrow(st);
    }

    bool solve(State<Domains>& st) const {
        // The plain search branches on the first element of the order
        // without an image; with domains, on the one with the fewest images
        // left (the first of them in the order).
        int best = -1, assigned = 0, fewest = MAXEL + 1;
        for (int k = 0; k < s.n; ++k) {
            int x = order[k];
            if (st.h[x] >= 0) {
                ++assigned;
            } else if constexpr (Domains) {
                int left = count_bits(dom(st)[x]);
                if (left < fewest) {
                    fewest = left;
                    best = x;
                }
            } else if (best < 0) {
                best = x;
            }
        }
        (void)fewest;
        if (best < 0) return meets_condition(st);
        if (kind == HomKind::onto && s.n - assigned < t.n - count_bits(st.used)) return false;
        std::uint32_t all = (1u << t.n) - 1;
        // For a map that is not constant, try first an image that differs
        // from those given so far.
        std::uint32_t first = all;
        if (kind == HomKind::nonconstant && assigned > 0) first = all & ~st.used;
        for (int pass = 0; pass < 2; ++pass) {
            std::uint32_t values = pass == 0 ? first : all & ~first;
            if constexpr (Domains) values &= dom(st)[best];
            for (std::uint32_t set = values; set != 0; set &= set - 1) {
                if constexpr (!Domains)
                    if (++tried > kPlainTries) {
                        gave_up = true;
                        return false;
                    }
                State<Domains> next;
                if (!step(st, best, static_cast<std::uint8_t>(__builtin_ctz(set)), next)) continue;
                if (solve(next)) {
                    st = next;
                    return true;
                }
                if (gave_up) return false;
            }
        }
        return false;
    }

    // The first map that sends the generator of a source that it alone
    // generates to one of `images`, into `map`.
    bool from_generator(std::uint32_t images, int* map) {
        int g = order[0];
        if constexpr (Domains) twin_chains(s, 1u << g, twin_next);
        for (std::uint32_t set = images; set != 0; set &= set - 1) {
            // A fresh empty map costs less than a copy of one.
            State<Domains> next = empty_state<Domains>();
            if (!step_on(next, g, static_cast<std::uint8_t>(__builtin_ctz(set))) || !solve(next)) {
                if (gave_up) return false;
                continue;
            }
            for (int x = 0; x < s.n; ++x) map[x] = next.h[x];
            return true;
        }
        return false;
    }

    // The first map that extends `given` (-1 where an element has no image;
    // null for the empty map), into `map`.
    bool from_given(const int* given, int* map) {
        if constexpr (Domains) {
            std::uint32_t fixed = 0;
            for (int x = 0; given && x < s.n; ++x)
                if (given[x] >= 0) fixed |= 1u << x;
            twin_chains(s, fixed, twin_next);
        }
        State<Domains> st = empty_state<Domains>();
        if (given) {
            int queue[MAXEL];
            int nq = 0;
            for (int x = 0; x < s.n; ++x)
                if (given[x] >= 0 && !assign(st, static_cast<std::uint8_t>(x),
                                             static_cast<std::uint8_t>(given[x]), queue, nq))
                    return false;
            if (!propagate(st, queue, nq)) return false;
        }
        if (!narrow(st) || !solve(st)) return false;
        for (int x = 0; x < s.n; ++x) map[x] = st.h[x];
        return true;
    }
};

// The search with domains, for search_map: kept out of its frame.
[[gnu::noinline]] bool deep_search(const HomInfo& si, const OpView& t, HomKind kind,
                                   bool from_generator, const int* given, std::uint32_t images,
                                   int* map) {
    Search<true> deep{si.v, t, si.order, kind};
    return from_generator ? deep.from_generator(images, map) : deep.from_given(given, map);
}

// The first map of the kind, or false: from the generator, which takes one of
// `images`, or else extending `given` (null for the empty map). First by the
// plain search, and when that gives up, by the search with domains.
bool search_map(const HomInfo& si, const OpView& t, HomKind kind, bool from_generator,
                const int* given, std::uint32_t images, int* map) {
    // Onto a target of the source's size is one-to-one, which prunes more.
    if (kind == HomKind::onto && si.v.n == t.n) kind = HomKind::injective;
    Search<false> plain{si.v, t, si.order, kind};
    if (from_generator ? plain.from_generator(images, map) : plain.from_given(given, map))
        return true;
    if (!plain.gave_up) return false;
    return deep_search(si, t, kind, from_generator, given, images, map);
}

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
    return search_map(si, ti.v, kind, si.ngen == 1, nullptr, start.images, map);
}

bool find_map(const HomInfo& si, const HomInfo& ti, HomKind kind, int* map) {
    const OpView& s = si.v;
    bool empty = true;
    for (int x = 0; x < s.n; ++x) empty = empty && map[x] < 0;
    if (empty) return map_from(si, ti, kind, map_start(si, ti, kind), map);
    for (int x = 0; x < s.n; ++x)
        if (map[x] >= ti.v.n) return false;
    int given[MAXEL];
    for (int x = 0; x < s.n; ++x) given[x] = map[x];
    return search_map(si, ti.v, kind, false, given, 0, map);
}

bool map_with_domains(const HomInfo& si, const HomInfo& ti, HomKind kind, int* map) {
    if (kind == HomKind::onto && si.v.n == ti.v.n) kind = HomKind::injective;
    for (int x = 0; x < si.v.n; ++x)
        if (map[x] >= ti.v.n) return false;
    Search<true> deep{si.v, ti.v, si.order, kind};
    int given[MAXEL];
    for (int x = 0; x < si.v.n; ++x) given[x] = map[x];
    return deep.from_given(given, map);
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
