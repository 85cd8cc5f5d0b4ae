// The chain of stabilisers against the group listed whole (closed under
// composition) on many small random groups: the same order and elements,
// the searches the same answers as trying every element.
#include "algebra/perm_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace {

std::set<Perm> closure(const std::vector<Perm>& generators) {
    std::set<Perm> group{identity_perm()};
    std::vector<Perm> frontier{identity_perm()};
    while (!frontier.empty()) {
        const Perm g = frontier.back();
        frontier.pop_back();
        for (const Perm& h : generators)
            if (const Perm gh = compose(h, g); group.insert(gh).second) frontier.push_back(gh);
    }
    return group;
}

Perm random_perm(std::mt19937& random, int n, int moved) {
    Perm p = identity_perm();
    // A shuffle of a few elements only, so that the groups are of every
    // size and not nearly always the whole symmetric group.
    std::vector<std::uint8_t> some;
    for (int x = 0; x < n; ++x) some.push_back(static_cast<std::uint8_t>(x));
    std::shuffle(some.begin(), some.end(), random);
    some.resize(static_cast<std::size_t>(std::min(n, moved)));
    std::vector<std::uint8_t> to = some;
    std::shuffle(to.begin(), to.end(), random);
    for (std::size_t i = 0; i < some.size(); ++i) p[some[i]] = to[i];
    return p;
}

struct Case {
    int n;
    std::vector<Perm> generators;
};

std::vector<Case> random_cases() {
    std::mt19937 random(2612);
    std::vector<Case> cases;
    for (int k = 0; k < 400; ++k) {
        Case c;
        c.n = 1 + k % 7;
        const int count = static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i)
            c.generators.push_back(random_perm(random, c.n, 2 + static_cast<int>(random() % 4)));
        cases.push_back(c);
    }
    return cases;
}

// A table of n values, some not known (-1), as the search's cells are on
// the way; under a renumbering a its value at x becomes a^-1(t[a(x)]).
int compare_image(const std::vector<int>& t, const Perm& a, int n) {
    Perm back{};
    for (int x = 0; x < n; ++x) back[a[static_cast<std::size_t>(x)]] = static_cast<std::uint8_t>(x);
    for (int x = 0; x < n; ++x) {
        const int own = t[static_cast<std::size_t>(x)];
        const int s = t[a[static_cast<std::size_t>(x)]];
        if (own < 0 || s < 0) return 0;
        const int image = back[static_cast<std::size_t>(s)];
        if (image != own) return image < own ? -1 : 1;
    }
    return 0;
}

// The judge of the same comparison on a prefix, as matgen's least tests
// make it.
auto image_judge(const std::vector<int>& t, int n) {
    return [&t, n](int, const PermPrefix& at, int& from) {
        for (int x = from; x < n; ++x) {
            if (!at.has(x)) {
                from = x;
                return Judged::deeper;
            }
            const int own = t[static_cast<std::size_t>(x)];
            const int s = t[at.image[x]];
            if (own < 0 || s < 0) return Judged::pass;
            const int image = at.preimage[s];
            if (image < 0) {
                if (own < at.least_unknown()) return Judged::pass;
                from = x;
                return Judged::deeper;
            }
            if (image != own) return image < own ? Judged::found : Judged::pass;
        }
        return Judged::pass;
    };
}

} // namespace

TEST(PermGroup, TheChainHoldsExactlyTheGroupGenerated) {
    for (const Case& c : random_cases()) {
        const PermGroup g = perm_group(c.n, c.generators);
        const std::set<Perm> whole = closure(c.generators);
        ASSERT_EQ(group_order(g), whole.size()) << "n " << c.n;
        ASSERT_EQ(is_trivial(g), whole.size() == 1);
        std::vector<std::uint8_t> p(static_cast<std::size_t>(c.n));
        std::iota(p.begin(), p.end(), 0);
        do {
            Perm q = identity_perm();
            std::copy(p.begin(), p.end(), q.begin());
            ASSERT_EQ(group_contains(g, q), whole.count(q) == 1);
        } while (std::next_permutation(p.begin(), p.end()));
        for (int k = 0; k < g.moving; ++k)
            for (std::uint32_t ys = g.orbit[k]; ys != 0; ys &= ys - 1) {
                const Perm& m = level_map(g, k, __builtin_ctz(ys));
                ASSERT_EQ(m[static_cast<std::size_t>(k)], __builtin_ctz(ys));
                for (int x = 0; x < k; ++x) ASSERT_EQ(m[static_cast<std::size_t>(x)], x);
                ASSERT_TRUE(whole.count(m));
            }
    }
}

// The symmetric groups are held in n * n maps: 16! elements from two.
TEST(PermGroup, SymmetricGroupsFromTwoGenerators) {
    std::uint64_t factorial = 1;
    for (int n = 2; n <= MAXEL; ++n) {
        factorial *= static_cast<std::uint64_t>(n);
        Perm swap = identity_perm(), cycle = identity_perm();
        std::swap(swap[0], swap[1]);
        for (int x = 0; x < n; ++x)
            cycle[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x + 1) % n);
        EXPECT_EQ(group_order(perm_group(n, {swap, cycle})), factorial) << "n " << n;
    }
}

// Whether some element other than the identity makes a table smaller, with
// some of its values not known: the search over the chain, which judges
// prefixes, against comparing every element of the group whole.
TEST(PermGroup, SomeRenumberingAgreesWithEveryElementTried) {
    std::mt19937 random(27);
    int smaller = 0, not_smaller = 0;
    for (const Case& c : random_cases()) {
        const PermGroup g = perm_group(c.n, c.generators);
        const std::set<Perm> whole = closure(c.generators);
        for (int k = 0; k < 8; ++k) {
            std::vector<int> t(static_cast<std::size_t>(c.n));
            for (int& v : t)
                v = random() % 4 == 0 ? -1
                                      : static_cast<int>(random() % static_cast<unsigned>(c.n));
            bool want = false;
            for (const Perm& a : whole) want = want || compare_image(t, a, c.n) < 0;
            ASSERT_EQ(some_renumbering(g, image_judge(t, c.n)), want);
            (want ? smaller : not_smaller) += 1;
        }
    }
    EXPECT_GT(smaller, 100);
    EXPECT_GT(not_smaller, 100);
}

// The subgroup a test keeps (here the renumberings that keep a set), found
// level by level, against the group's elements filtered.
TEST(PermGroup, SubgroupOfIsTheElementsTheTestKeeps) {
    std::mt19937 random(28);
    for (const Case& c : random_cases()) {
        const PermGroup g = perm_group(c.n, c.generators);
        const std::set<Perm> whole = closure(c.generators);
        const std::uint32_t d = static_cast<std::uint32_t>(random()) & ((1u << c.n) - 1);
        auto keeps = [d](const Perm& a, int upto) {
            for (int x = 0; x < upto; ++x)
                if ((d >> a[static_cast<std::size_t>(x)] & 1u) != (d >> x & 1u)) return false;
            return true;
        };
        const PermGroup kept = subgroup_of(g, [&](const PermPrefix& at) {
            for (std::uint32_t s = at.known; s != 0; s &= s - 1) {
                const int x = __builtin_ctz(s);
                if ((d >> at.image[x] & 1u) != (d >> x & 1u)) return false;
            }
            return true;
        });
        std::uint64_t want = 0;
        for (const Perm& a : whole) {
            want += keeps(a, c.n) ? 1 : 0;
            ASSERT_EQ(group_contains(kept, a), keeps(a, c.n));
        }
        ASSERT_EQ(group_order(kept), want);
    }
}
