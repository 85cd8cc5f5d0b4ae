// The orders of matgen against the published counts of orders up to
// isomorphism, and each one of its kind, numbered along a linear extension,
// and no two of one size isomorphic.
#include "canonical.h"
#include "matgen_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

bool lattice(const Order& o) {
    // Every pair has a least upper bound.
    for (int x = 0; x < o.n; ++x)
        for (int y = 0; y < o.n; ++y) {
            std::uint32_t upper = o.above[x] & o.above[y];
            bool least = false;
            for (int z = 0; z < o.n && !least; ++z)
                least = (upper >> z & 1u) != 0 && (upper & ~o.above[z]) == 0;
            if (!least) return false;
        }
    // and a top: a finite poset with all joins and a bottom is a lattice.
    for (int z = 0; z < o.n; ++z) {
        bool bottom = true;
        for (int y = 0; y < o.n; ++y) bottom = bottom && (o.above[z] >> y & 1u) != 0;
        if (bottom) return true;
    }
    return false;
}

int join(const Order& o, int x, int y) {
    std::uint32_t upper = o.above[x] & o.above[y];
    for (int z = 0; z < o.n; ++z)
        if ((upper >> z & 1u) != 0 && (upper & ~o.above[z]) == 0) return z;
    return -1;
}

int meet(const Order& o, int x, int y) {
    for (int z = 0; z < o.n; ++z) {
        bool lower = (o.above[z] >> x & 1u) != 0 && (o.above[z] >> y & 1u) != 0;
        if (!lower) continue;
        bool greatest = true;
        for (int w = 0; w < o.n && greatest; ++w)
            if ((o.above[w] >> x & 1u) != 0 && (o.above[w] >> y & 1u) != 0)
                greatest = (o.above[w] >> z & 1u) != 0;
        if (greatest) return z;
    }
    return -1;
}

bool distributive(const Order& o) {
    for (int x = 0; x < o.n; ++x)
        for (int y = 0; y < o.n; ++y)
            for (int z = 0; z < o.n; ++z)
                if (meet(o, x, join(o, y, z)) != join(o, meet(o, x, y), meet(o, x, z)))
                    return false;
    return true;
}

bool partial_order_along_numbering(const Order& o) {
    if (o.n < 0 || o.n > MAXEL) return false;
    // The rows as a bit matrix of their own: GCC 12 under the sanitizers
    // saw a bogus index range in the record's array.
    std::uint32_t above[MAXEL] = {};
    std::copy(o.above, o.above + o.n, above);
    auto le = [&](int x, int y) { return (above[x % MAXEL] >> y & 1u) != 0; };
    for (int x = 0; x < o.n; ++x) {
        if (!le(x, x)) return false;
        for (int y = 0; y < o.n; ++y) {
            if (x != y && le(x, y) && (y < x || le(y, x))) return false;
            for (int z = 0; z < o.n; ++z)
                if (le(x, y) && le(y, z) && !le(x, z)) return false;
        }
    }
    return true;
}

std::string key_of(const Order& o) {
    IsoTables t;
    t.n = o.n;
    for (int x = 0; x < o.n; ++x) t.above[x] = o.above[x];
    CanonicalForm f = canonical_form(t);
    std::vector<std::uint8_t> key;
    renumbered_key(t, f.number, key);
    return std::string(key.begin(), key.end());
}

TEST(MatgenOrders, CountsUpToIsomorphismAreThePublishedOnes) {
    const struct {
        OrderKind kind;
        std::vector<std::size_t> counts; // from two elements on
    } cases[] = {
        {OrderKind::lattice, {1, 1, 2, 5, 15, 53, 222}},
        {OrderKind::distributive, {1, 1, 2, 3, 5, 8, 15}},
        {OrderKind::poset, {2, 5, 16, 63, 318}},
        {OrderKind::chain, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases)
        for (std::size_t k = 0; k < c.counts.size(); ++k) {
            const int n = static_cast<int>(k) + 2;
            std::vector<Order> orders = orders_up_to_isomorphism(c.kind, n);
            ASSERT_EQ(orders.size(), c.counts[k])
                << "n " << n << " kind " << static_cast<int>(c.kind);
            std::set<std::string> keys;
            for (const Order& o : orders) {
                ASSERT_EQ(o.n, n);
                ASSERT_TRUE(partial_order_along_numbering(o)) << "n " << n;
                if (c.kind != OrderKind::poset) {
                    ASSERT_TRUE(lattice(o)) << "n " << n;
                }
                if (c.kind == OrderKind::distributive || c.kind == OrderKind::chain) {
                    ASSERT_TRUE(distributive(o)) << "n " << n;
                }
                keys.insert(key_of(o));
            }
            ASSERT_EQ(keys.size(), orders.size()) << "n " << n;
        }
}

} // namespace
