/*
 * Checks one propagation pass, the map searches and the driver that prints the related pairs of a
 * file. Matrices are written as stream text, by hand or by the random generator, and read back
 * through read_all, so the text must be well formed down to its closing -1 entries. Expected
 * answers come from tables worked by hand, from trying every map, or, for the batch programs, from
 * the same relations run pair by pair. The driver tests put their streams in temporary files and
 * compare captured standard output as text, so line order counts.
 */
#include "algebra/hom_search.h"
#include "brute_force.h"
#include "drivers/RM_pairs.h"
#include "hom_literal.h"
#include "homsearch/hom_pairs.h"
#include "propagation.h"
#include "relations.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using Map = std::vector<int>;

// Maps are passed as arrays of MAXEL entries in which -1 means no image yet, so a short list such
// as {0} gives element 0 the image 0 and leaves the others open.
Map fill(std::initializer_list<int> images) {
    Map m(images);
    m.resize(MAXEL, -1);
    return m;
}

Matrix one(const std::string& stream) {
    std::vector<Matrix> ms = read_all(stream);
    EXPECT_EQ(ms.size(), 1u);
    // EXPECT lets the function go on after a wrong count, so at() is used: on an empty result it
    // throws instead of reading past the end.
    return ms.at(0);
}

// Two-element matrices with negation only; neg and aro as given.
Matrix two(const char* flags, const char* neg, const char* aro) {
    // The flags text starts with a blank, so flags[1] is the first flag's digit. When it is 1 the
    // stream has a negation row and one more level to close: five -1 entries at the end instead of
    // four. The size line is 1, the largest element, for two elements.
    std::string s = std::string(flags) + "\n 0\n 1\n";
    if (flags[1] == '1') s += std::string(" ") + neg + "\n";
    s += " 1 1 0 1\n 0 1\n " + std::string(aro) + "\n -1 -1 -1 -1";
    s += flags[1] == '1' ? " -1\n" : "\n";
    return one(s);
}

TEST(Propagation, EmptyMapPassesUnchanged) {
    Matrix a = two(" 1 0 0 0 0 0 0", "1 0", "1 1 0 1");
    Map h = fill({});
    EXPECT_EQ(propagated(a, a, h.data()), 1);
    EXPECT_EQ(h, fill({}));
}

TEST(Propagation, IdentityOnOneMatrixNeverConflicts) {
    GenOptions o;
    o.seed = 3;
    o.max_matrices = 60;
    o.size_entries = 60;
    // The masks run 1, 4, 13, 40 and so on, and a set bit gives that element itself as image. Mask
    // 13 fixes elements 0, 2 and 3 and leaves the others for the propagation to fill.
    for (const Matrix& m : read_all(generate_stream(o, nullptr)))
        for (int mask = 1; mask < (1 << (m.siz + 1)); mask = mask * 3 + 1) {
            int h[MAXEL];
            for (int x = 0; x < MAXEL; ++x) h[x] = x <= m.siz && (mask >> x & 1) ? x : -1;
            ASSERT_EQ(propagated(m, m, h), 1);
            for (int x = 0; x <= m.siz; ++x)
                if (h[x] >= 0) {
                    // Images added by the pass are checked too: what an operation forces from
                    // elements mapped to themselves is again an element mapped to itself.
                    ASSERT_EQ(h[x], x);
                }
        }
}

TEST(Propagation, NegationOnlyUnderItsFlag) {
    Matrix a = two(" 1 0 0 0 0 0 0", "1 0", "0 0 0 0");
    Matrix b = two(" 1 0 0 0 0 0 0", "0 1", "0 0 0 0");
    Map h = fill({0, 1});
    // In a the negation of 0 is 1, which goes to 1, but in b the negation of 0 is 0, so the
    // identity conflicts.
    EXPECT_EQ(propagated(a, b, h.data()), 0);
    // Only the first matrix loses its flag while b keeps its own, and that alone must switch the
    // negation step off. The implications are 0 everywhere and agree.
    a.flags[0] = 0;
    EXPECT_EQ(propagated(a, b, h.data()), 1);
}

// The identity map breaks both things named here: the constant c is 1 in a and 0 in b, and the
// designated element is 1 in a and 0 in b. Only the implication, the same in both, is left to
// test.
TEST(Propagation, DesignatedValuesAndConstantsNeverConflict) {
    Matrix a = one(" 0 0 0 0 0 0 0\n 1 0 c\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n1\n -1 -1 -1 -1 -1\n");
    Matrix b = one(" 0 0 0 0 0 0 0\n 1 0 c\n 1\n 1 1 0 1\n 1 0\n 1 1 0 1\n0\n -1 -1 -1 -1 -1\n");
    Map h = fill({0, 1});
    EXPECT_EQ(propagated(a, b, h.data()), 1);
}

TEST(Propagation, AFailedCallLeavesTheMapAsItWas) {
    // The negation step assigns 1 before the implication step conflicts.
    Matrix a = two(" 1 0 0 0 0 0 0", "1 0", "1 1 1 1");
    // In a, 0 -> 0 is 1, and 1 has just been sent to 1; in b, 0 -> 0 is 0, so the implication
    // wants another image for 1. The image given by the negation step must be taken back before
    // the call returns 0.
    Matrix b = two(" 1 0 0 0 0 0 0", "1 0", "0 0 0 0");
    Map h = fill({0});
    Map before = h;
    EXPECT_EQ(propagated(a, b, h.data()), 0);
    EXPECT_EQ(h, before);
}

// Calls the step for one unary operation directly, with the source's table and then the target's.
// Element 0 goes to 0, so s1[0] = 1 must go to t1[0] = 0 and is written. The second pair of tables
// wants t2[0] = 1 for the same element and conflicts.
TEST(Propagation, TheEarlierStepWritesAndTheLaterConflicts) {
    Matrix a = two(" 1 0 0 0 0 0 0", "1 1", "0 0 0 0");
    int s1[MAXEL] = {1, 1}, t1[MAXEL] = {0, 0};
    int s2[MAXEL] = {1, 1}, t2[MAXEL] = {1, 1};
    Map h = fill({0});
    EXPECT_EQ(monprop(a, s1, t1, h.data()), 1);
    EXPECT_EQ(h, fill({0, 0}));
    EXPECT_EQ(monprop(a, s2, t2, h.data()), 0);
}

TEST(Propagation, AnImageFromTheImplicationIsNotTestedAgainstNegationInTheSamePass) {
    Matrix a = two(" 1 0 0 0 0 0 0", "0 0", "1 0 0 0");
    Matrix b = two(" 1 0 0 0 0 0 0", "0 1", "1 0 0 0");
    Map h = fill({0});
    // Negation sees only element 0, where it agrees. Then 0 -> 0, which is 1 in both matrices,
    // sends 1 to 1, and the pass ends without looking at the negation of 1.
    EXPECT_EQ(propagated(a, b, h.data()), 1);
    EXPECT_EQ(h, fill({0, 1}));
    // Now 1 has an image when the negation step runs: its negation is 0 in a, sent to 0, but the
    // negation of its image is 1 in b. So a result of 1 from a single pass does not prove a
    // homomorphism.
    EXPECT_EQ(propagated(a, b, h.data()), 0);
    EXPECT_FALSE(is_homomorphism(a, b, h.data()));
}

// Two matrices of one file with has_neg only: A = (neg 0 0, aro 1 1 / 0 1),
// B = (neg 2 1 2, aro 0 1 0 / 0 0 0 / 2 2 2).
const std::string FAULT =
    " 1 0 0 0 0 0 0\n 0\n 1\n 0 0\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1\n"
    " 2\n 2 1 2\n 1 1 1 0 1 1 0 0 1\n 0 0 1\n 0 1 0 0 0 0 2 2 2\n -1 -1 -1 -1 -1\n";

TEST(Searches, OnePassMapsWithoutAHomomorphismAreNotReported) {
    std::vector<Matrix> ms = read_all(FAULT);
    ASSERT_EQ(ms.size(), 2u);
    // The literal search completes 0 -> 1, 1 -> 0 in one pass and accepts it.
    int h[MAXEL];
    for (int& e : h) e = -1;
    EXPECT_EQ(literal::nt_homomorphism(ms[0], ms[1], h), 1);
    EXPECT_EQ(h[0], 1);
    EXPECT_EQ(h[1], 0);
    // The negation of 1 is 0 in A, which goes to 1, while the image of 1 is 0, whose negation in B
    // is 2.
    EXPECT_FALSE(is_homomorphism(ms[0], ms[1], h));
    EXPECT_EQ(nt_homo(ms[0], ms[1]), 0);
    // Element 2 of B is sent to itself by every operation: the constant map
    // to 2 is the homomorphism there is.
    EXPECT_EQ(homo(ms[0], ms[1]), 1);
}

TEST(Searches, RelationsHoldExactlyWhenAMapOfTheirKindExists) {
    int related[4] = {0, 0, 0, 0}, pairs = 0, literal_false = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        // Sizes are largest elements, so 4 means five elements and at most 5^5 = 3125 maps for the
        // brute force to try on a pair.
        o.max_siz = seed % 4 == 0 ? 4 : 3;
        o.order = seed % 3 == 0 ? OrderKind::poset : OrderKind::lattice;
        o.product = seed % 5 == 0;
        o.max_matrices = 7;
        o.size_entries = 7;
        o.max_entries = 2;
        std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
        for (Matrix& s : ms)
            for (Matrix& t : ms) {
                MapsThatExist e = every_map(s, t);
                ASSERT_EQ(homo(s, t), e.any ? 1 : 0) << "seed " << seed;
                ASSERT_EQ(nt_homo(s, t), e.nonconstant ? 1 : 0) << "seed " << seed;
                ASSERT_EQ(epimorphic_image(s, t), e.onto && s.siz >= t.siz ? 1 : 0)
                    << "seed " << seed;
                ASSERT_EQ(embedding(s, t), e.injective && s.siz <= t.siz ? 1 : 0)
                    << "seed " << seed;
                // A map a search returns is one of its kind.
                int h[MAXEL];
                for (int& x : h) x = -1;
                if (homomorphism(s, t, h)) {
                    // Elements run from 0 to s.siz, so the map proper is the first s.siz + 1
                    // entries; the rest of the array is left out of the check.
                    ASSERT_TRUE(commutes_by_definition(s, t, std::vector<int>(h, h + s.siz + 1)));
                }
                related[0] += e.any;
                related[1] += e.nonconstant;
                related[2] += e.onto;
                related[3] += e.injective;
                // Counted and printed but not asserted: the literal search may accept a map after
                // one pass that is no homomorphism.
                if (literal::homo(s, t) && !e.any) ++literal_false;
                ++pairs;
            }
    }
    // Guards against a test that passes for want of cases: each kind must be found on more than 50
    // pairs, and more than 500 pairs must have no homomorphism at all.
    for (int r : related) EXPECT_GT(r, 50);
    EXPECT_GT(pairs - related[0], 500);
    std::printf("%d pairs; the one-pass search reports %d without a homomorphism\n", pairs,
                literal_false);
}

// Calls f with every map from n elements into m.
template <typename F> void for_each_map(int n, int m, F&& f) {
    // Counts in base m with g[0] as the fastest digit: a digit that reaches m goes back to 0 and
    // carries into the next. For n = 2 and m = 2 the maps are 00, 10, 01, 11; then the carry runs
    // off the end and the loop returns. m must be at least 1.
    std::vector<int> g(static_cast<std::size_t>(n), 0);
    while (true) {
        f(g);
        int i = 0;
        while (i < n && ++g[static_cast<std::size_t>(i)] == m) g[static_cast<std::size_t>(i++)] = 0;
        if (i == n) return;
    }
}

// The search with domains, which the searches turn to when the plain one
// runs long, decides every kind as the brute force does, also on orders that
// are no partial order (whose meets and joins are partial and say little),
// and a map it returns is of its kind.
TEST(Searches, TheSearchWithDomainsFindsAMapExactlyWhereOneExists) {
    int found[4] = {0, 0, 0, 0}, pairs = 0;
    const HomKind kinds[4] = {HomKind::any, HomKind::nonconstant, HomKind::onto,
                              HomKind::injective};
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        o.max_siz = seed % 3 == 0 ? 4 : 3;
        o.order = seed % 3 == 0   ? OrderKind::any
                  : seed % 3 == 1 ? OrderKind::poset
                                  : OrderKind::lattice;
        o.max_matrices = 6;
        o.size_entries = 6;
        o.max_entries = 2;
        std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
        for (Matrix& s : ms)
            for (Matrix& t : ms) {
                MapsThatExist e = every_map(s, t);
                const bool exists[4] = {e.any, e.nonconstant, e.onto, e.injective};
                OwnView sv(s);
                // Both through the source's header, as the pair programs read them.
                std::uint8_t bytes[MAXTABLES];
                std::size_t used;
                OpView t_as_s = op_view(t, s, bytes, used);
                HomInfo si = hom_info(sv.view), ti = hom_info(t_as_s);
                for (int k = 0; k < 4; ++k) {
                    int h[MAXEL];
                    for (int& x : h) x = -1;
                    bool got = map_with_domains(si, ti, kinds[k], h);
                    ASSERT_EQ(got, exists[k]) << "seed " << seed << " kind " << k;
                    if (!got) continue;
                    ++found[k];
                    std::vector<int> g(h, h + s.siz + 1);
                    ASSERT_TRUE(commutes_by_definition(s, t, g)) << "seed " << seed;
                    std::vector<int> images(g);
                    std::sort(images.begin(), images.end());
                    // After sorting, equal images stand together, so unique leaves one of each and
                    // the distance is the number of distinct images.
                    int distinct = static_cast<int>(std::unique(images.begin(), images.end()) -
                                                    images.begin());
                    // The fewest distinct images for each kind, in the order of kinds: one for any
                    // map, two for a nonconstant one, all of t for onto, and as many as s has
                    // elements for one-to-one.
                    const int least[4] = {1, 2, t.siz + 1, s.siz + 1};
                    ASSERT_GE(distinct, least[k]) << "seed " << seed << " kind " << k;
                }
                // With the image of one element given: against every map that
                // gives it.
                int x0 = static_cast<int>(seed % static_cast<std::uint64_t>(s.siz + 1));
                int c0 = static_cast<int>(seed / 3 % static_cast<std::uint64_t>(t.siz + 1));
                bool given_exists[4] = {false, false, false, false};
                for_each_map(s.siz + 1, t.siz + 1, [&](const std::vector<int>& g) {
                    // Maps that give x0 another image are dropped before the costlier check, so
                    // the flags below speak only of homomorphisms that extend the given entry.
                    if (g[x0] != c0 || !commutes_by_definition(s, t, g)) return;
                    std::vector<int> images(g);
                    std::sort(images.begin(), images.end());
                    int distinct = static_cast<int>(std::unique(images.begin(), images.end()) -
                                                    images.begin());
                    given_exists[0] = true;
                    given_exists[1] = given_exists[1] || distinct > 1;
                    given_exists[2] = given_exists[2] || distinct == t.siz + 1;
                    given_exists[3] = given_exists[3] || distinct == s.siz + 1;
                });
                for (int k = 0; k < 4; ++k) {
                    int h[MAXEL];
                    for (int& x : h) x = -1;
                    // The search must keep this entry: it has to fail when homomorphisms of the
                    // kind exist but none sends x0 to c0.
                    h[x0] = c0;
                    ASSERT_EQ(map_with_domains(si, ti, kinds[k], h), given_exists[k])
                        << "seed " << seed << " kind " << k << " given " << x0 << " -> " << c0;
                }
                ++pairs;
            }
    }
    for (int f : found) EXPECT_GT(f, 30);
    EXPECT_GT(pairs, 1000);
}

// Sixteen elements, negation 0 everywhere, a chain; the implication is 0
// everywhere but at (14, 15), where it is `corner`.
std::string flat_sixteen(int corner) {
    std::string s = " 15\n";
    for (int x = 0; x < 16; ++x) s += " 0";
    s += "\n";
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) s += x <= y ? " 1" : " 0";
    s += "\n";
    for (int x = 0; x < 16; ++x) s += x == 15 ? " 1" : " 0";
    s += "\n";
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            s.append(" ").append(x == 14 && y == 15 ? std::to_string(corner) : "0");
    // Closes the levels below the size, so a second matrix can follow in the same stream. The
    // header in front and the final -1 are left to the caller.
    return s + "\n -1 -1 -1 -1\n";
}

// In the first matrix the fifteen elements above 0 are exchangeable, and no
// one-to-one map into the second exists: some two of them would go to 14 and
// 15. A search that tried their images one permutation after another would
// not end; one that knows they are exchangeable sees it at once.
TEST(Searches, ExchangeableElementsDoNotMultiplyTheSearch) {
    std::vector<Matrix> ms =
        read_all(" 1 0 0 0 0 0 0\n 0\n" + flat_sixteen(0) + flat_sixteen(1) + " -1\n");
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(embedding(ms[0], ms[1]), 0);
    EXPECT_EQ(epimorphic_image(ms[0], ms[1]), 0);
    // The constant map to 0 serves here, since the negation of 0 and 0 -> 0 are both 0 in the
    // second matrix.
    EXPECT_EQ(homo(ms[0], ms[1]), 1);
    EXPECT_EQ(nt_homo(ms[0], ms[1]), 1);
    // In ms[1], 14 -> 15 is 1, but every implication in ms[0] is 0, so 1 would have to go to 0,
    // where 0 itself already goes.
    EXPECT_EQ(embedding(ms[1], ms[0]), 0);
    EXPECT_EQ(embedding(ms[0], ms[0]), 1);
}

TEST(Searches, EveryMatrixIsRelatedToItselfAndSizesAreChecked) {
    std::vector<Matrix> ms = read_all(FAULT);
    for (Matrix& m : ms) {
        EXPECT_EQ(homo(m, m), 1);
        EXPECT_EQ(nt_homo(m, m), 1);
        EXPECT_EQ(epimorphic_image(m, m), 1);
        EXPECT_EQ(embedding(m, m), 1);
    }
    EXPECT_EQ(epimorphic_image(ms[0], ms[1]), 0);
    EXPECT_EQ(embedding(ms[1], ms[0]), 0);
    Matrix other = ms[0];
    // The tables are still those of ms[0], which maps to itself, so only the differing header can
    // turn the answer to 0. The added connective below tests the same.
    other.flags[2] = 1;
    EXPECT_EQ(homo(other, ms[0]), 0);
    other = ms[0];
    other.ncon = 1;
    other.conarity[0] = 0;
    EXPECT_EQ(homo(other, ms[0]), 0);
}

// Lukasiewicz chains: n elements, negation n-1-x, implication
// min(n-1, n-1-x+y).
std::string lukasiewicz_chains(int largest) {
    std::string s = " 1 0 0 0 0 0 0\n 0\n";
    for (int n = 2; n <= largest; ++n) {
        s.append(" ").append(std::to_string(n - 1)).append("\n");
        for (int x = 0; x < n; ++x) s.append(" ").append(std::to_string(n - 1 - x));
        s += "\n";
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) s += x <= y ? " 1" : " 0";
        s += "\n";
        for (int x = 0; x < n; ++x) s += x == n - 1 ? " 1" : " 0";
        s += "\n";
        // For n = 3 this gives 1 -> 0 = min(2, 1) = 1, 2 -> 0 = 0 and 0 -> 2 = min(2, 4) = 2: the
        // top element, n - 1, wherever x <= y.
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                s.append(" ").append(std::to_string(std::min(n - 1, n - 1 - x + y)));
        s += "\n -1 -1 -1 -1\n";
    }
    return s + " -1\n";
}

TEST(Searches, LukasiewiczChainsMapWhereTheirOrdersDivide) {
    std::vector<Matrix> ms = read_all(lukasiewicz_chains(9));
    ASSERT_EQ(ms.size(), 8u);
    for (Matrix& a : ms)
        for (Matrix& b : ms) {
            // Three elements (siz 2) map into five (siz 4) by doubling, but not into four (siz 3).
            // A homomorphism sends the top, x -> x, to the top and its negation 0 to 0, so it is
            // never constant and both relations give the same answer.
            bool divides = b.siz % a.siz == 0;
            EXPECT_EQ(homo(a, b), divides ? 1 : 0) << a.siz + 1 << " into " << b.siz + 1;
            EXPECT_EQ(nt_homo(a, b), divides ? 1 : 0) << a.siz + 1 << " into " << b.siz + 1;
        }
}

std::string temp_file(const std::string& contents) {
    // mkstemp writes the chosen name over the six X's, so this must be a writable array. Closing
    // the stream flushes it and closes the descriptor before the path is returned; the caller
    // removes the file.
    char name[] = "/tmp/pairsXXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    std::FILE* f = fdopen(fd, "w");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    return name;
}

int always(Matrix&, Matrix&) {
    return 1;
}
int stop_at_2_3(Matrix& s, Matrix& t) {
    // totread is the matrix's number in the file, from 1. A result of -1 ends the run before this
    // pair's line: the output stops after m2 m2, and no later row is printed.
    return s.totread == 2 && t.totread == 3 ? -1 : 1;
}

TEST(PairDriver, OrderStopAndSmallFiles) {
    std::string three = temp_file(lukasiewicz_chains(4));
    std::string single = temp_file(lukasiewicz_chains(2));
    // A header followed at once by the end of the size level: a valid stream without matrices, for
    // which nothing may be printed.
    std::string empty = temp_file(" 1 0 0 0 0 0 0\n 0\n -1\n");
    for (int threads : {1, 4}) {
        PairOptions o;
        o.threads = threads;
        std::string all;
        // The expected order is row by row, first matrix outermost, whatever the number of
        // threads.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                all.append("R m")
                    .append(std::to_string(i))
                    .append(" m")
                    .append(std::to_string(j))
                    .append("\n");
        EXPECT_EQ(capture_stdout([&] { relate_records(always, three.c_str(), "R", o); }), all);
        EXPECT_EQ(capture_stdout([&] { relate_records(stop_at_2_3, three.c_str(), "R", o); }),
                  all.substr(0, all.find("R m2 m3")));
        EXPECT_EQ(capture_stdout([&] { relate_records(homo, single.c_str(), "Homomorphism", o); }),
                  "Homomorphism m1 m1\n");
        EXPECT_EQ(capture_stdout([&] { relate_records(always, empty.c_str(), "R", o); }), "");
    }
    std::remove(three.c_str());
    std::remove(single.c_str());
    std::remove(empty.c_str());
}

int stop_at_7_3(Matrix& s, Matrix& t) {
    return s.totread == 7 && t.totread == 3 ? -1 : 1;
}

// Rows go to the workers in blocks of several rows: every row of a block is
// printed, in order, and a stop inside a block ends the output at its line.
TEST(PairDriver, BlocksOfRowsPrintInOrderAndStopInside) {
    GenOptions g;
    g.seed = 3;
    g.min_siz = 1;
    g.max_siz = 3;
    g.max_matrices = 90;
    g.size_entries = 90;
    g.max_entries = 3;
    std::string path = temp_file(generate_stream(g, nullptr));
    // Relies on the generator giving the same text for the same options as the file just written.
    std::size_t count = count_matrices(generate_stream(g, nullptr));
    ASSERT_GE(count, 80u);
    std::string all;
    for (std::size_t i = 1; i <= count; ++i)
        for (std::size_t j = 1; j <= count; ++j)
            all.append("R m" + std::to_string(i) + " m" + std::to_string(j) + "\n");
    for (int threads : {1, 4}) {
        PairOptions o;
        o.threads = threads;
        EXPECT_EQ(capture_stdout([&] { relate_records(always, path.c_str(), "R", o); }), all);
        EXPECT_EQ(capture_stdout([&] { relate_records(stop_at_7_3, path.c_str(), "R", o); }),
                  all.substr(0, all.find("R m7 m3\n")));
        // Selects the rows whose number leaves 2 when divided by 5: 2, 7, 12 and so on, each with
        // all its columns.
        o.residue = 2;
        o.modulus = 5;
        std::string chosen;
        // Cuts each chosen row out of the full output, from its first line to the first line of
        // the next row. If the last row is chosen, the second find gives npos, and substr takes
        // everything to the end.
        for (std::size_t i = 2; i <= count; i += 5)
            chosen += all.substr(all.find("R m" + std::to_string(i) + " m1\n"),
                                 all.find("R m" + std::to_string(i + 1) + " m1\n") -
                                     all.find("R m" + std::to_string(i) + " m1\n"));
        EXPECT_EQ(capture_stdout([&] { relate_records(always, path.c_str(), "R", o); }), chosen);
    }
    std::remove(path.c_str());
}

} // namespace

namespace {

// The batch program and the relation called pair by pair must print the same text, so each
// comparison uses the same label on both sides. The reference runs on one thread, the batch
// program on three, which also tests that its line order does not depend on the workers.
TEST(PairDriver, BatchProgramsPrintWhatTheRelationsDecide) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        o.max_siz = 6;
        o.product = seed % 3 == 0;
        o.order = seed % 4 == 0 ? OrderKind::poset : OrderKind::lattice;
        o.max_matrices = 40;
        o.size_entries = 40;
        o.max_entries = 2;
        std::string path = temp_file(generate_stream(o, nullptr));
        PairOptions one;
        one.threads = 1;
        PairOptions many;
        many.threads = 3;
        std::string homo_lines =
            capture_stdout([&] { relate_records(homo, path.c_str(), "H", one); });
        std::string nt_lines =
            capture_stdout([&] { relate_records(nt_homo, path.c_str(), "N", one); });
        EXPECT_EQ(capture_stdout([&] { relate_file_hom(HomKind::any, path.c_str(), "H", many); }),
                  homo_lines)
            << "seed " << seed;
        EXPECT_EQ(
            capture_stdout([&] { relate_file_hom(HomKind::nonconstant, path.c_str(), "N", many); }),
            nt_lines)
            << "seed " << seed;
        std::remove(path.c_str());
    }
}

} // namespace
