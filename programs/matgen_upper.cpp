// The levels between the order and the tables searched below it: the
// negations and designated sets, each the least of its images under the
// automorphisms of the levels above.
#include "matgen_search.h"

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

// Whether image v[x] of x fits the images of the elements before it. An
// involution that reverses the order is an isomorphism onto the dual order,
// so it is chosen as one: x <= y exactly when ~y <= ~x, one to one, and x has
// as many elements above it as ~x has below it.
bool negation_fits(const UpperWalk& w, int x) {
    const Order& o = w.o;
    const int vx = w.v[x];
    if (w.involution) {
        if ((w.used >> vx & 1u) != 0 || w.ups[x] != w.downs[vx]) return false;
        // ~x = vx pairs x with vx: an earlier vx must be sent back to x, and
        // an earlier element sent to x must be vx.
        if (vx < x && w.v[vx] != x) return false;
        if (vx > x)
            for (int y = 0; y < x; ++y)
                if (w.v[y] == x) return false;
    }
    for (int y = 0; y < x; ++y) {
        const int vy = w.v[y];
        if (w.involution) {
            if (below(o, x, y) != below(o, vy, vx) || below(o, y, x) != below(o, vx, vy))
                return false;
        } else {
            if (below(o, x, y) && !below(o, vy, vx)) return false;
            if (below(o, y, x) && !below(o, vx, vy)) return false;
        }
    }
    return true;
}

// The next negation of the walk, in the order of a depth-first search that
// tries the images of 0, 1, ... in increasing order: the walk resumes where
// it stopped. False after the last.
bool next_negation(UpperWalk& w) {
    const int n = w.o.n;
    int x = w.at;
    if (!w.started) {
        w.started = true;
        x = 0;
        w.v[0] = -1;
    }
    while (x >= 0) {
        if (w.v[x] >= 0 && w.involution) w.used &= ~bit(w.v[x]);
        int c = w.v[x] + 1;
        for (; c < n; ++c) {
            w.v[x] = c;
            if (negation_fits(w, x)) break;
        }
        if (c == n) {
            w.v[x] = -1;
            --x;
            continue;
        }
        if (w.involution) w.used |= bit(c);
        if (x == n - 1) {
            w.at = x;
            return true;
        }
        ++x;
        w.v[x] = -1;
    }
    w.at = -1;
    return false;
}

// Whether negation w is the least of its conjugates under the group.
bool least_negation(const std::vector<int>& w, const std::vector<Perm>& group) {
    const int n = static_cast<int>(w.size());
    int conjugate[MAXEL];
    for (std::size_t k = 1; k < group.size(); ++k) {
        const Perm& g = group[k];
        for (int x = 0; x < n; ++x)
            conjugate[g[static_cast<std::size_t>(x)]] =
                g[static_cast<std::size_t>(w[static_cast<std::size_t>(x)])];
        if (table_less(conjugate, w.data(), n)) return false;
    }
    return true;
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

} // namespace

std::vector<Perm> order_automorphisms(const Order& o) {
    std::vector<Perm> out;
    Perm p{};
    std::uint32_t used = 0;
    // An automorphism keeps how many elements lie above and below each.
    std::uint32_t alike[MAXEL] = {};
    {
        int ups[MAXEL], downs[MAXEL];
        for (int x = 0; x < o.n; ++x) {
            ups[x] = __builtin_popcount(o.above[x]);
            downs[x] = 0;
            for (int y = 0; y < o.n; ++y) downs[x] += below(o, y, x) ? 1 : 0;
        }
        for (int x = 0; x < o.n; ++x)
            for (int y = 0; y < o.n; ++y)
                if (ups[x] == ups[y] && downs[x] == downs[y]) alike[x] |= bit(y);
    }
    auto step = [&](auto& self, int x) -> void {
        if (x == o.n) {
            out.push_back(p);
            return;
        }
        for (int y = 0; y < o.n; ++y) {
            if ((used >> y & 1u) != 0 || (alike[x] >> y & 1u) == 0) continue;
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
    header.flags[6] = g.necessity ? 1 : 0;
    header.ncon = static_cast<int>(g.connectives.size());
    for (int i = 0; i < header.ncon; ++i) {
        const Connective& c = g.connectives[static_cast<std::size_t>(i)];
        header.conarity[i] = c.arity;
        std::fill(header.conname[i], header.conname[i] + NAMELEN, '\0');
        std::copy_n(c.name.c_str(), std::min<std::size_t>(c.name.size(), NAMELEN - 1),
                    header.conname[i]);
    }
}

UpperWalk upper_walk(const Generation& g, const Order& o) {
    UpperWalk w;
    w.g = &g;
    w.o = o;
    w.involution = g.negations == NegationKind::involution;
    w.reversing = g.negations == NegationKind::reversing;
    for (int x = 0; x < o.n; ++x) {
        w.ups[x] = __builtin_popcount(o.above[x]);
        w.downs[x] = 0;
        for (int y = 0; y < o.n; ++y) w.downs[x] += below(o, y, x) ? 1 : 0;
    }
    return w;
}

bool next_upper(UpperWalk& w, Upper& u) {
    const int n = w.o.n;
    const bool walked = w.involution || w.reversing;
    while (w.next_designated == w.designated.size()) {
        // The next negation: the one of no negation (or of -N any, searched
        // below) once, else the next of the walk that is least of its
        // conjugates.
        if (w.ended) return false;
        if (!walked) {
            w.ended = true;
            w.neg.assign(static_cast<std::size_t>(n), 0);
        } else {
            bool found = false;
            while (!found && next_negation(w)) {
                // Most orders have no involution (it needs a self-dual order):
                // the automorphisms are found only for one that has some.
                if (!w.group_found) {
                    w.group = order_automorphisms(w.o);
                    w.group_found = true;
                }
                w.neg.assign(w.v, w.v + n);
                found = least_negation(w.neg, w.group);
            }
            if (!found) {
                w.ended = true;
                return false;
            }
        }
        if (!w.group_found) {
            w.group = order_automorphisms(w.o);
            w.group_found = true;
        }
        w.keeps_neg = stabiliser(w.group, [&](const Perm& p) {
            if (!walked) return true;
            for (int x = 0; x < n; ++x)
                if (p[static_cast<std::size_t>(w.neg[static_cast<std::size_t>(x)])] !=
                    w.neg[p[static_cast<std::size_t>(x)]])
                    return false;
            return true;
        });
        w.designated = designated_sets(w.o, w.g->designated, w.keeps_neg);
        w.next_designated = 0;
    }
    const std::uint32_t d = w.designated[w.next_designated++];
    u.neg = w.neg;
    u.designated = d;
    u.group = stabiliser(w.keeps_neg, [&](const Perm& p) {
        std::uint32_t image = 0;
        for (std::uint32_t s = d; s != 0; s &= s - 1)
            image |= bit(p[static_cast<std::size_t>(__builtin_ctz(s))]);
        return image == d;
    });
    return true;
}

std::vector<Upper> uppers_over(const Generation& g, const Order& o) {
    std::vector<Upper> out;
    UpperWalk w = upper_walk(g, o);
    for (Upper u; next_upper(w, u);) out.push_back(u);
    return out;
}
