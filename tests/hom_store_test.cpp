// The compact store of the pair programs must give back, for every matrix,
// the view and the facts that hom_info finds on the full record, whatever
// the header, the sizes and the runs of matrices that share upper levels.
#include "algebra/hom_store.h"

#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

// The counts are compared first because the loops run to want's bounds and read both views at the
// same indices. A failed ASSERT returns from this helper only, so the calling test goes on to its
// own checks; the text in where tells the seed and the matrix.
void expect_same_view(const OpView& want, const OpView& got, const std::string& where) {
    ASSERT_EQ(got.n, want.n) << where;
    ASSERT_EQ(got.nun, want.nun) << where;
    ASSERT_EQ(got.nbin, want.nbin) << where;
    ASSERT_EQ(got.partial, want.partial) << where;
    for (int u = 0; u < want.nun; ++u)
        for (int x = 0; x < want.n; ++x) ASSERT_EQ(got.U(u, x), want.U(u, x)) << where;
    for (int b = 0; b < want.nbin; ++b)
        for (int x = 0; x < want.n; ++x)
            for (int y = 0; y < want.n; ++y)
                ASSERT_EQ(got.B(b, x, y), want.B(b, x, y)) << where << " table " << b;
}

TEST(HomStore, GivesBackEveryViewAndItsFacts) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GenOptions o;
        o.seed = seed;
        // Seeds divisible by 5 give only the largest size, 15; of the others, those divisible by 3
        // range over 1 to 15 and the rest over 1 to 5. Seed 10 gives 15 to 15, seed 9 gives 1 to
        // 15, seed 7 gives 1 to 5.
        o.min_siz = seed % 5 == 0 ? 15 : 1;
        o.max_siz = seed % 3 == 0 || seed % 5 == 0 ? 15 : 5;
        o.order = seed % 4 == 0 ? OrderKind::poset : OrderKind::lattice;
        o.max_matrices = 60;
        o.size_entries = 3;
        o.max_entries = 3;
        std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
        HomStore store;
        std::vector<std::uint8_t> bytes(MAXTABLES);
        for (const Matrix& m : ms) {
            std::size_t used;
            store_append(store, op_view(m, m, bytes.data(), used));
        }
        // The store is used in stages: all views appended, then closed, then the facts of each
        // matrix computed, and only after that are targets, sources and single facts read back.
        store_close(store);
        ASSERT_EQ(store.count, ms.size());
        // The first half takes the tables of the target and the second half those of the source,
        // so filling one does not overwrite the other.
        std::vector<std::uint8_t> scratch(2 * MAXTABLES);
        for (std::size_t j = 0; j < ms.size(); ++j) store_facts(store, j, scratch.data());
        for (std::size_t j = 0; j < ms.size(); ++j) {
            std::string where = "seed " + std::to_string(seed) + " matrix " + std::to_string(j);
            OwnView own(ms[j]);
            HomInfo want = hom_info(own.view);
            HomInfo target;
            store_target(store, j, target);
            store_tables(store, j, scratch.data(), target.v);
            expect_same_view(want.v, target.v, where);
            EXPECT_EQ(target.absorbing, want.absorbing) << where;
            // The absorbing field is an element, or negative when there is none; the store's own
            // query is compared only on whether there is one.
            EXPECT_EQ(stored_absorbing(store, j), want.absorbing >= 0) << where;
            EXPECT_EQ(stored_size(store, j), want.v.n) << where;
            EXPECT_EQ(stored_total(store, j), want.total) << where;
            EXPECT_EQ(stored_simple(store, j), want.simple) << where;
            EXPECT_EQ(stored_one_generator(store, j), want.ngen == 1) << where;
            for (int x = 0; x < want.v.n; ++x) {
                EXPECT_EQ(target.gen_size[x], want.gen_size[x]) << where;
                EXPECT_EQ(target.refined[x], want.refined[x]) << where;
                EXPECT_EQ(stored_gen_size(store, j, x), want.gen_size[x]) << where;
                EXPECT_EQ(stored_refined(store, j, x), want.refined[x]) << where;
                EXPECT_EQ(target.unary_fixed[x], want.unary_fixed[x]) << where;
                EXPECT_EQ(target.binary_fixed[x], want.binary_fixed[x]) << where;
                EXPECT_EQ(target.binary_defined[x], want.binary_defined[x]) << where;
            }
            HomInfo source;
            store_source(store, j, scratch.data() + MAXTABLES, source);
            expect_same_view(want.v, source.v, where);
            // Of the two records read back, ngen and order are checked on the source, gen_size,
            // refined and the fixed arrays on the target.
            EXPECT_EQ(source.ngen, want.ngen) << where;
            EXPECT_EQ(source.simple, want.simple) << where;
            for (int x = 0; x < want.v.n; ++x) EXPECT_EQ(source.order[x], want.order[x]) << where;
        }
    }
}

} // namespace
