// The chain of stabilisers, by Knuth's formulation of Schreier and Sims's
// method.
// - add(k, g) puts g among the generators of level k, unless the chain from
//   k already holds it.
// - reach(k, t) takes a renumbering t of level k's group. When t sends k to
//   a new image, t becomes that image's map, and every generator of the
//   level carries it on. When the image is known, t gives the Schreier
//   generator map^-1 t, which belongs one level down.
#include "algebra/perm_group.h"

#include "record/RM_bits.h"

#include <memory>

namespace {

Perm inverse_of(const Perm& p) {
    Perm q{};
    for (int x = 0; x < MAXEL; ++x)
        q[p[static_cast<std::size_t>(x)]] = static_cast<std::uint8_t>(x);
    return q;
}

// Whether p, which fixes 0..k-1, is a product of the chain from k, whose
// level x sends x to y by map(x, y).
template <typename Map>
bool chain_holds(int n, const std::uint32_t* orbit, Map&& map, Perm p, int k) {
    for (int x = k; x < n; ++x) {
        const int y = p[static_cast<std::size_t>(x)];
        if ((orbit[x] >> y & 1u) == 0) return false;
        if (y != x) p = compose(inverse_of(map(x, y)), p);
    }
    return true;
}

// The chain as it grows: every level's maps at their images.
struct Builder {
    int n = 0;
    std::uint32_t orbit[MAXEL] = {};
    Perm map[MAXEL][MAXEL];
    std::vector<Perm> generators[MAXEL];

    bool holds(const Perm& p, int k) const {
        return chain_holds(
            n, orbit, [this](int x, int y) -> const Perm& { return map[x][y]; }, p, k);
    }

    void add(int k, const Perm& p) {
        if (k >= n || holds(p, k)) return;
        generators[k].push_back(p);
        // The maps of the level as they are now; reach adds the new ones
        // with this generator among the level's.
        const std::uint32_t known = orbit[k];
        for (std::uint32_t ys = known; ys != 0; ys &= ys - 1)
            reach(k, compose(p, map[k][__builtin_ctz(ys)]));
    }

    void reach(int k, const Perm& t) {
        const int y = t[static_cast<std::size_t>(k)];
        if ((orbit[k] >> y & 1u) != 0) {
            add(k + 1, compose(inverse_of(map[k][y]), t));
            return;
        }
        map[k][y] = t;
        orbit[k] |= 1u << y;
        // generators[k] does not grow while its level's maps are reached.
        for (std::size_t i = 0; i < generators[k].size(); ++i)
            reach(k, compose(generators[k][i], t));
    }
};

} // namespace

Perm identity_perm() {
    Perm p{};
    for (int x = 0; x < MAXEL; ++x) p[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x);
    return p;
}

Perm compose(const Perm& a, const Perm& b) {
    Perm c;
    for (int x = 0; x < MAXEL; ++x)
        c[static_cast<std::size_t>(x)] = a[b[static_cast<std::size_t>(x)]];
    return c;
}

PermGroup trivial_group(int n) {
    PermGroup g;
    g.n = n;
    for (int k = 0; k < n; ++k) g.orbit[k] = 1u << k;
    for (int k = 0; k <= n; ++k) g.fixed[k] = n == 32 ? ~0u : (1u << n) - 1;
    return g;
}

PermGroup perm_group(int n, const std::vector<Perm>& generators) {
    PermGroup g = trivial_group(n);
    if (generators.empty()) return g;
    auto b = std::make_unique<Builder>();
    b->n = n;
    for (int k = 0; k < n; ++k) {
        b->orbit[k] = 1u << k;
        b->map[k][k] = identity_perm();
    }
    for (const Perm& p : generators) b->add(0, p);
    for (int k = 0; k < n; ++k)
        if (b->orbit[k] != 1u << k) g.moving = k + 1;
    for (int k = 0; k < g.moving; ++k) {
        g.orbit[k] = b->orbit[k];
        g.first[k] = static_cast<std::uint8_t>(g.maps.size());
        for (std::uint32_t ys = g.orbit[k]; ys != 0; ys &= ys - 1)
            g.maps.push_back(b->map[k][__builtin_ctz(ys)]);
    }
    // The maps of the levels from k on generate the renumberings fixing
    // 0..k-1: what they all fix, those fix.
    for (int k = g.moving - 1; k >= 0; --k) {
        std::uint32_t fixed = g.fixed[k + 1];
        for (std::uint32_t ys = g.orbit[k]; ys != 0; ys &= ys - 1) {
            const Perm& m = b->map[k][__builtin_ctz(ys)];
            for (std::uint32_t s = fixed; s != 0; s &= s - 1) {
                const int x = __builtin_ctz(s);
                if (m[static_cast<std::size_t>(x)] != x) fixed &= ~(1u << x);
            }
        }
        g.fixed[k] = fixed;
    }
    return g;
}

std::uint64_t group_order(const PermGroup& g) {
    std::uint64_t order = 1;
    for (int k = 0; k < g.moving; ++k) order *= static_cast<std::uint64_t>(count_bits(g.orbit[k]));
    return order;
}

bool group_contains(const PermGroup& g, const Perm& p) {
    return chain_holds(
        g.n, g.orbit, [&g](int x, int y) -> const Perm& { return level_map(g, x, y); }, p, 0);
}

namespace perm_walk {

PermPrefix empty_prefix() {
    PermPrefix at{};
    for (std::int8_t& v : at.preimage) v = -1;
    return at;
}

} // namespace perm_walk
