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

// Negations of the kind, each the least of its conjugates. An involution
// that reverses the order is an isomorphism onto the dual order, so it is
// chosen as one: x <= y exactly when ~y <= ~x, one to one, and x has as
// many elements above it as ~x has below it.
template <typename Automorphisms>
std::vector<std::vector<int>> negations(const Order& o, NegationKind kind,
                                        Automorphisms&& automorphisms) {
    std::vector<std::vector<int>> out;
    if (kind == NegationKind::none || kind == NegationKind::any) {
        out.push_back(std::vector<int>(static_cast<std::size_t>(o.n), 0));
        return out;
    }
    const int n = o.n;
    const bool involution = kind == NegationKind::involution;
    int ups[MAXEL], downs[MAXEL];
    for (int x = 0; x < n; ++x) {
        ups[x] = __builtin_popcount(o.above[x]);
        downs[x] = 0;
        for (int y = 0; y < n; ++y) downs[x] += below(o, y, x) ? 1 : 0;
    }
    std::vector<int> v(static_cast<std::size_t>(n), -1);
    std::uint32_t used = 0;
    auto fits = [&](int x) {
        const int vx = v[static_cast<std::size_t>(x)];
        if (involution) {
            if ((used >> vx & 1u) != 0 || ups[x] != downs[vx]) return false;
            // ~x = vx pairs x with vx: an earlier vx must be sent back to x,
            // and an earlier element sent to x must be vx.
            if (vx < x && v[static_cast<std::size_t>(vx)] != x) return false;
            if (vx > x)
                for (int y = 0; y < x; ++y)
                    if (v[static_cast<std::size_t>(y)] == x) return false;
        }
        for (int y = 0; y < x; ++y) {
            const int vy = v[static_cast<std::size_t>(y)];
            if (involution) {
                if (below(o, x, y) != below(o, vy, vx) || below(o, y, x) != below(o, vx, vy))
                    return false;
            } else {
                if (below(o, x, y) && !below(o, vy, vx)) return false;
                if (below(o, y, x) && !below(o, vx, vy)) return false;
            }
        }
        return true;
    };
    auto step = [&](auto& self, int x) -> void {
        if (x == n) {
            out.push_back(v);
            return;
        }
        for (int c = 0; c < n; ++c) {
            v[static_cast<std::size_t>(x)] = c;
            if (!fits(x)) continue;
            if (involution) used |= bit(c);
            self(self, x + 1);
            if (involution) used &= ~bit(c);
        }
        v[static_cast<std::size_t>(x)] = -1;
    };
    step(step, 0);
    // Most orders have none (an involution needs a self-dual order): the
    // automorphisms are found only for those that have some.
    if (out.empty()) return out;
    const std::vector<Perm>& group = automorphisms();
    std::vector<std::vector<int>> least;
    std::vector<int> conjugate(static_cast<std::size_t>(n));
    for (const std::vector<int>& w : out) {
        bool is_least = true;
        for (std::size_t k = 1; k < group.size() && is_least; ++k) {
            const Perm& g = group[k];
            for (int x = 0; x < n; ++x)
                conjugate[g[static_cast<std::size_t>(x)]] =
                    g[static_cast<std::size_t>(w[static_cast<std::size_t>(x)])];
            is_least = !table_less(conjugate.data(), w.data(), n);
        }
        if (is_least) least.push_back(w);
    }
    return least;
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

std::vector<Upper> uppers_over(const Generation& g, const Order& o) {
    const int n = o.n;
    std::vector<Upper> out;
    std::vector<Perm> group;
    bool found = false;
    auto automorphisms = [&]() -> const std::vector<Perm>& {
        if (!found) group = order_automorphisms(o);
        found = true;
        return group;
    };
    const bool fixed_negation =
        g.negations == NegationKind::involution || g.negations == NegationKind::reversing;
    for (const std::vector<int>& neg : negations(o, g.negations, automorphisms)) {
        automorphisms();
        std::vector<Perm> keeps_neg = stabiliser(group, [&](const Perm& p) {
            if (!fixed_negation) return true;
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
