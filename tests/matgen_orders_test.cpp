// The orders of matgen against the published counts of orders up to
// isomorphism, and each one of its kind, numbered along a linear extension,
// and no two of one size isomorphic.
#include "algebra/canonical.h"
#include "order_walks.h"
#include "producer/matgen_order_group.h"
#include "producer/matgen_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <random>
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
        {OrderKind::lattice, {1, 1, 2, 5, 15, 53, 222, 1078, 5994, 37622}},
        {OrderKind::distributive, {1, 1, 2, 3, 5, 8, 15, 26, 47, 82, 151, 269, 494}},
        {OrderKind::poset, {2, 5, 16, 63, 318, 2045, 16999}},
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
                if ((c.kind == OrderKind::distributive && n <= 10) || c.kind == OrderKind::chain) {
                    ASSERT_TRUE(distributive(o)) << "n " << n;
                }
                keys.insert(key_of(o));
            }
            ASSERT_EQ(keys.size(), orders.size()) << "n " << n;
        }
}

std::vector<Order> walked(OrderKind kind, int n, int threads, std::size_t split, int residue = 0,
                          int modulus = 1, std::size_t held = 4096) {
    OrderWalk walk;
    walk.kind = kind;
    walk.n = n;
    walk.threads = threads;
    walk.split = split;
    walk.held = held;
    walk.residue = residue;
    walk.modulus = modulus;
    return orders_walked(walk);
}

// The walk gives the same orders in the same order on any number of
// threads, with any split and whether or not a thread visits what it grows
// in its turn; the parts of -r (subtrees below the split)
// share the orders out, each once; counting alone counts as many.
TEST(MatgenOrders, WalksAreTheSameOnEveryThreadAndTheirPartsMakeTheWhole) {
    const struct {
        OrderKind kind;
        int n;
    } cases[] = {{OrderKind::poset, 7}, {OrderKind::lattice, 9}, {OrderKind::distributive, 9}};
    for (const auto& c : cases) {
        const std::vector<Order> whole = orders_up_to_isomorphism(c.kind, c.n);
        for (std::size_t split : {std::size_t{1}, std::size_t{16}, std::size_t{4096}})
            for (int threads : {1, 4}) {
                ASSERT_TRUE(same_orders(walked(c.kind, c.n, threads, split), whole))
                    << "n " << c.n << " split " << split << " threads " << threads;
                // Threads that hold 3 orders and then visit theirs in turn.
                ASSERT_TRUE(same_orders(walked(c.kind, c.n, threads, split, 0, 1, 3), whole))
                    << "n " << c.n << " split " << split << " threads " << threads;
            }
        std::map<std::string, int> seen;
        for (const Order& o : whole) seen[key_of(o)] = 0;
        for (int residue = 0; residue < 3; ++residue)
            for (const Order& o : walked(c.kind, c.n, 3, 16, residue, 3)) ++seen[key_of(o)];
        ASSERT_EQ(seen.size(), whole.size());
        for (const auto& [key, times] : seen) ASSERT_EQ(times, 1) << "n " << c.n;
        OrderWalk counting;
        counting.kind = c.kind;
        counting.n = c.n;
        counting.numbered = false;
        EXPECT_EQ(walk_orders(counting, {}).orders, static_cast<long long>(whole.size()));
    }
}

// A walk that prepares each order on the thread that finds it gives the
// orders it keeps in the plain walk's order, in runs, each run with the
// bytes made for its orders: on one thread and on four, with tasks cut
// after a few orders' bytes (bytes of many lengths, none among them).
TEST(MatgenOrders, APreparedWalkGivesWhatThePlainWalkGivesWithItsBytes) {
    // Keeps an order whose first element is below a third of the others,
    // with bytes that say which order it was.
    auto kept = [](const Order& o) { return std::popcount(o.above[0]) * 3 >= o.n; };
    auto bytes_of = [](const Order& o) {
        std::vector<std::uint8_t> b(static_cast<std::size_t>(o.above[o.n / 2] % 200));
        for (std::size_t k = 0; k < b.size(); ++k)
            b[k] = static_cast<std::uint8_t>(o.above[k % static_cast<std::size_t>(o.n)] + k);
        return b;
    };
    const struct {
        OrderKind kind;
        int n;
    } cases[] = {{OrderKind::poset, 7}, {OrderKind::lattice, 10}, {OrderKind::distributive, 9}};
    for (const auto& c : cases) {
        std::vector<Order> want;
        std::vector<std::uint8_t> want_bytes;
        for (const Order& o : orders_up_to_isomorphism(c.kind, c.n))
            if (kept(o)) {
                want.push_back(o);
                const std::vector<std::uint8_t> made = bytes_of(o);
                want_bytes.insert(want_bytes.end(), made.begin(), made.end());
            }
        for (int threads : {1, 4})
            for (std::size_t held : {std::size_t{2}, std::size_t{4096}}) {
                OrderWalk walk;
                walk.kind = c.kind;
                walk.n = c.n;
                walk.threads = threads;
                walk.split = 16;
                walk.held = held;
                walk.serial = {};
                const OrderPrepare prepare = [&](int thread, const Order& o,
                                                 std::vector<std::uint8_t>& bytes) {
                    EXPECT_TRUE(thread >= 0 && thread < threads);
                    if (!kept(o)) return false;
                    const std::vector<std::uint8_t> made = bytes_of(o);
                    bytes.insert(bytes.end(), made.begin(), made.end());
                    return true;
                };
                // The runs' orders, each run's first where it begins.
                std::size_t given = 0, runs = 0;
                bool firsts_right = true;
                std::vector<std::uint8_t> bytes;
                walk_prepared_orders(walk, prepare, [&](const PreparedRun& r) {
                    ++runs;
                    firsts_right = firsts_right && r.orders > 0 && given < want.size() &&
                                   same_orders({r.first}, {want[given]}) &&
                                   r.first_length == bytes_of(r.first).size() &&
                                   r.first_length <= r.length;
                    given += static_cast<std::size_t>(r.orders);
                    bytes.insert(bytes.end(), r.bytes, r.bytes + r.length);
                });
                const std::string where = "n " + std::to_string(c.n) + " threads " +
                                          std::to_string(threads) + " held " + std::to_string(held);
                EXPECT_EQ(given, want.size()) << where;
                EXPECT_TRUE(firsts_right) << where;
                EXPECT_TRUE(bytes == want_bytes) << where;
                if (threads > 1 && held < 10 && c.kind != OrderKind::distributive) {
                    EXPECT_GT(runs, 2u) << where;
                }
            }
    }
}

// Every automorphism, found by trying every renumbering.
std::set<Perm> all_automorphisms(const Order& o) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(o.n));
    std::iota(p.begin(), p.end(), 0);
    std::set<Perm> found;
    do {
        bool keeps = true;
        for (int x = 0; x < o.n && keeps; ++x)
            for (int y = 0; y < o.n && keeps; ++y)
                keeps = (o.above[x] >> y & 1u) == (o.above[p[x]] >> p[y] & 1u);
        if (!keeps) continue;
        Perm g{};
        for (int x = 0; x < MAXEL; ++x) g[x] = static_cast<std::uint8_t>(x < o.n ? p[x] : x);
        found.insert(g);
    } while (std::next_permutation(p.begin(), p.end()));
    return found;
}

// The group the generators generate, closed under composition.
std::set<Perm> generated(const Order& o, const std::vector<Perm>& generators) {
    Perm identity{};
    for (int x = 0; x < MAXEL; ++x) identity[x] = static_cast<std::uint8_t>(x);
    std::set<Perm> group{identity};
    std::vector<Perm> frontier{identity};
    while (!frontier.empty()) {
        const Perm g = frontier.back();
        frontier.pop_back();
        for (const Perm& h : generators) {
            Perm gh{};
            for (int x = 0; x < MAXEL; ++x)
                gh[x] = x < o.n ? h[g[x]] : static_cast<std::uint8_t>(x);
            if (group.insert(gh).second) frontier.push_back(gh);
        }
    }
    return group;
}

Order random_order(std::mt19937& random, int n) {
    Order o;
    o.n = n;
    const int density = static_cast<int>(random() % 60);
    for (int x = n - 1; x >= 0; --x) {
        o.above[x] = 1u << x;
        for (int y = x + 1; y < n; ++y)
            if (static_cast<int>(random() % 100) < density) o.above[x] |= o.above[y];
    }
    return o;
}

// Every order of `smallest` to 6 elements, and 300 random ones of 2 to 8.
std::vector<Order> small_and_random_orders(int smallest, unsigned seed) {
    std::vector<Order> orders;
    for (int n = smallest; n <= 6; ++n)
        for (const Order& o : orders_up_to_isomorphism(OrderKind::poset, n)) orders.push_back(o);
    std::mt19937 random(seed);
    for (int k = 0; k < 300; ++k) orders.push_back(random_order(random, 2 + k % 7));
    return orders;
}

// The generators found generate exactly the automorphisms, on random orders
// and on the most symmetric ones (antichains, and every order of up to six
// elements).
TEST(MatgenOrders, GeneratorsGenerateEveryAutomorphismAndNoOther) {
    const std::vector<Order> orders = small_and_random_orders(1, 26);
    for (const Order& o : orders) {
        const std::vector<Perm> generators = automorphism_generators(o);
        for (const Perm& g : generators) ASSERT_TRUE(all_automorphisms(o).count(g));
        ASSERT_EQ(generated(o, generators), all_automorphisms(o)) << "n " << o.n;
    }
    Order antichain;
    antichain.n = 16;
    for (int x = 0; x < 16; ++x) antichain.above[x] = 1u << x;
    EXPECT_EQ(automorphism_generators(antichain).size(), 15u);
}

// The test of a tie: the elements an automorphism sends t to are never
// rivals of t (a tie of them alone is settled for t), and those it leaves
// tied are some of the tied elements, none of them in t's orbit; against
// every automorphism, on the orders of 2 to 6 elements and random ones.
TEST(MatgenOrders, ATieLeavesNoElementOfTheOrbitAndNoOther) {
    const std::vector<Order> orders = small_and_random_orders(2, 27);
    int settled = 0;
    for (const Order& o : orders) {
        const std::set<Perm> group = all_automorphisms(o);
        for (int t = 0; t < o.n; ++t) {
            std::uint32_t orbit = 0;
            for (const Perm& g : group) orbit |= 1u << g[static_cast<std::size_t>(t)];
            const std::uint32_t others = ((1u << o.n) - 1) & ~(1u << t);
            const Rivals own = rivals_of(o, t, orbit & others);
            EXPECT_FALSE(own.behind);
            EXPECT_EQ(own.left, 0u);
            const Rivals all = rivals_of(o, t, others);
            if (all.behind) continue;
            ++settled;
            EXPECT_EQ(all.left & ~others, 0u);
            EXPECT_EQ(all.left & orbit, 0u);
        }
    }
    // Ties that refinement leaves to t's cell were met often (ties left
    // beside t's orbit are rare: 8 among the posets of 10 elements).
    EXPECT_GT(settled, 100);
}

} // namespace

namespace {

// Whether some bijection reverses the order, by trying every one.
bool self_dual(const Order& o) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(o.n));
    std::iota(p.begin(), p.end(), 0);
    do {
        bool reverses = true;
        for (int x = 0; x < o.n && reverses; ++x)
            for (int y = 0; y < o.n && reverses; ++y)
                reverses = (o.above[x] >> y & 1u) == (o.above[p[y]] >> p[x] & 1u);
        if (reverses) return true;
    } while (std::next_permutation(p.begin(), p.end()));
    return false;
}

} // namespace

// The self-duality test never refuses a self-dual order, and refuses most
// of the others.
TEST(MatgenOrders, NoSelfDualOrderIsRefusedAsNotSelfDual) {
    int refused = 0, others = 0;
    for (int n = 1; n <= 7; ++n)
        for (OrderKind kind : {OrderKind::lattice, OrderKind::poset})
            for (const Order& o : orders_up_to_isomorphism(kind, n)) {
                if (self_dual(o)) {
                    ASSERT_TRUE(may_be_self_dual(o)) << "n " << n;
                } else {
                    ++others;
                    refused += may_be_self_dual(o) ? 0 : 1;
                }
            }
    EXPECT_GT(refused, others / 2);
}

namespace {

std::vector<Order> walked(const OrderWalk& walk) {
    std::vector<Order> orders;
    walk_orders(walk, [&](const Order& o) { orders.push_back(o); });
    return orders;
}

bool same_order(const Order& a, const Order& b) {
    return a.n == b.n && std::equal(a.above, a.above + a.n, b.above);
}

} // namespace

// The walk's own cut by self-duality, from each parent's counts, gives the
// lattices that the same cut made from each child's order gives, in the same
// order; and it loses no self-dual lattice.
TEST(MatgenOrders, TheSelfDualCutOfTheWalkLosesNoSelfDualLattice) {
    for (int n = 2; n <= 11; ++n) {
        OrderWalk fast;
        fast.kind = OrderKind::lattice;
        fast.n = n;
        fast.self_dual = true;
        OrderWalk by_order = fast;
        by_order.self_dual = false;
        by_order.keeps = [n](const Order& o) {
            return o.n == n ? may_be_self_dual(o) : may_grow_self_dual(o, n);
        };
        const std::vector<Order> cut = walked(fast), expected = walked(by_order);
        ASSERT_EQ(cut.size(), expected.size()) << "n " << n;
        for (std::size_t k = 0; k < cut.size(); ++k)
            ASSERT_TRUE(same_order(cut[k], expected[k])) << "n " << n << " order " << k;
        if (n > 8) continue;
        OrderWalk whole = fast;
        whole.self_dual = false;
        int self_dual_lattices = 0;
        for (const Order& o : walked(whole)) {
            if (!self_dual(o)) continue;
            ++self_dual_lattices;
            bool found = false;
            for (const Order& c : cut) found = found || same_order(c, o);
            ASSERT_TRUE(found) << "n " << n;
        }
        EXPECT_GT(self_dual_lattices, 0);
    }
}
