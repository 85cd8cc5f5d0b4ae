/*
 * Checks the labels of the congruence generated by a pair of elements, and the irreducibility test
 * si, on small matrices written as stream text and on generated ones. Hand-worked cases are parsed
 * by one, labelled by cong and compared with expect_labels. Generated algebras of up to six
 * elements are compared with BruteForce, which tries every partition, and those of up to twelve
 * with the version in the literal namespace. Whole label arrays can be compared because classes
 * are numbered by first occurrence, so equal partitions give equal arrays.
 */
#include "algebra/congruence.h"
#include "congruence_literal.h"
#include "reader/RM_derived.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Labels = std::vector<int>;

// Returns all MAXEL entries, not just the first siz + 1, so a comparison also checks what
// non_degenerate leaves after the last element; expect_labels wants -1 there.
Labels cong(const Matrix& m, int a, int b) {
    int labels[MAXEL];
    EXPECT_EQ(non_degenerate(m, a, b, labels), 1);
    return Labels(labels, labels + MAXEL);
}

Labels expect_labels(std::initializer_list<int> classes) {
    Labels l(classes);
    l.resize(MAXEL, -1);
    return l;
}

// A matrix from its stream text; the stream must hold exactly one matrix.
Matrix one(const std::string& stream) {
    std::vector<Matrix> ms = read_all(stream);
    EXPECT_EQ(ms.size(), 1u);
    return ms.at(0);
}

// The order is 0 < 1, 2 < 3 with 1 and 2 incomparable. Reading each element as two bits, a -> b is
// (3 - a) | b, so 1 -> 0 is 2. The leading flag and the row 3 2 1 0 must come and go together,
// since the flag announces the row.
std::string boolean4(bool negation) {
    return std::string(negation ? " 1" : " 0") + " 0 0 0 0 0 0\n 0\n 3\n" +
           (negation ? " 3 2 1 0\n" : "") +
           " 1 1 1 1 0 1 0 1 0 0 1 1 0 0 0 1\n 0 0 0 1\n"
           " 3 3 3 3 2 3 2 3 1 1 3 3 0 1 2 3\n -1 -1 -1 -1 -1\n";
}

// The chain 0 < 1 < 2 with a -> b = min(2, 2 - a + b), negation 2 - a, and only 2 designated.
const std::string CHAIN3 = " 1 0 0 0 0 0 0\n 0\n 2\n 2 1 0\n 1 1 1 0 1 1 0 0 1\n 0 0 1\n"
                           " 2 2 2 1 2 2 0 1 2\n -1 -1 -1 -1 -1\n";
const std::string TWO = " 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1\n";

TEST(Congruence, EdgeCasesOfThePairs) {
    EXPECT_EQ(cong(one(TWO), 1, 0), expect_labels({0, 0}));
    for (bool negation : {true, false}) {
        Matrix b4 = one(boolean4(negation));
        // Joining 1 and 0 also joins 1 -> 0 = 2 with 0 -> 0 = 3, and nothing further follows, so
        // two classes of two remain.
        EXPECT_EQ(cong(b4, 1, 0), expect_labels({0, 0, 1, 1})) << negation;
        EXPECT_EQ(cong(b4, 2, 0), expect_labels({0, 1, 0, 1})) << negation;
        EXPECT_EQ(cong(b4, 3, 2), expect_labels({0, 0, 1, 1})) << negation;
        // 3 -> x is x while 0 -> x is 3, so joining 3 and 0 puts every x with 3.
        EXPECT_EQ(cong(b4, 3, 0), expect_labels({0, 0, 0, 0})) << negation;
    }
    Matrix c3 = one(CHAIN3);
    // Every pair collapses the chain: from (1, 0), for example, 1 -> 0 = 1 is joined with 0 -> 0 =
    // 2.
    for (int a = 1; a <= 2; ++a)
        for (int b = 0; b < a; ++b) EXPECT_EQ(cong(c3, a, b), expect_labels({0, 0, 0}));
}

TEST(Congruence, NullaryConnectivesNeverMergeUnaryOnesAlwaysTakePart) {
    // Three elements, implication the first projection (identifies nothing
    // beyond the pair); a constant 2 and a unary connective swapping 0 and 1.
    const std::string head = " 0 0 0 0 0 0 0\n";
    const std::string body = " 2\n 1 0 0 0 1 0 0 0 1\n 0 0 1\n 0 0 0 1 1 1 2 2 2\n";
    Matrix m0 = one(head + " 1 0 c\n" + body + "2\n -1 -1 -1 -1 -1\n");
    // The constant has no argument to vary, so 2 keeps a class of its own.
    EXPECT_EQ(cong(m0, 1, 0), expect_labels({0, 0, 1}));
    EXPECT_EQ(cong(m0, 2, 1), expect_labels({0, 1, 1}));
    Matrix m1 = one(head + " 1 1 s\n" + body + " 1 0 2\n -1 -1 -1 -1 -1\n");
    // s(2) = 2 and s(0) = 1, so joining 2 and 0 brings in 1 as well.
    EXPECT_EQ(cong(m1, 2, 0), expect_labels({0, 0, 0}));
    // With no connective and every flag clear the implication alone acts.
    Matrix m2 =
        one(head + " 0\n 2\n 1 0 0 0 1 0 0 0 1\n 0 0 1\n 2 2 2 2 2 2 0 0 0\n -1 -1 -1 -1\n");
    EXPECT_EQ(cong(m2, 1, 0), expect_labels({0, 0, 1}));
    // 2 -> y is 0 and 1 -> y is 2, so 0 joins them. For the pair (1, 0) above, both rows are 2 2 2
    // and nothing follows.
    EXPECT_EQ(cong(m2, 2, 1), expect_labels({0, 0, 0}));
}

TEST(Congruence, MissingBoundsImposeNothing) {
    // has_lat over an antichain: no join or meet of distinct elements.
    Matrix m = one(" 0 0 0 0 0 1 0\n 0\n 2\n 1 0 0 0 1 0 0 0 1\n 0 0 1\n 0 1 2 0 1 2 0 1 2\n"
                   " -1 -1 -1 -1\n");
    // 3 is siz + 1, the mark for a missing join. It is no element, so setting it against
    // join[1][1] = 1 must not merge anything.
    ASSERT_EQ(m.join[0][1], 3);
    EXPECT_EQ(cong(m, 1, 0), expect_labels({0, 0, 1}));
    int labels[MAXEL];
    literal::non_degenerate(m, 1, 0, labels);
    EXPECT_EQ(Labels(labels, labels + MAXEL), expect_labels({0, 0, 1}));
}

// The least compatible equivalence containing (a, b), found by trying every
// partition of the elements: the meet of all compatible ones that join a, b.
struct BruteForce {
    // Held by reference, so the matrix must outlive this object.
    const Matrix& m;
    std::vector<std::vector<int>> compatible;

    bool is_compatible(const std::vector<int>& p) const {
        int n = m.siz + 1;
        // A missing bound on either side passes, so it puts no condition on the partition.
        auto same = [&](int u, int v) {
            return !is_element(m, u) || !is_element(m, v) ||
                   p[static_cast<std::size_t>(u)] == p[static_cast<std::size_t>(v)];
        };
        std::vector<const int*> un;
        std::vector<const int(*)[MAXEL]> bin = {m.aro};
        if (has_neg(m)) un.push_back(m.neg);
        if (has_box(m)) un.push_back(m.box);
        if (has_lat(m)) {
            bin.push_back(m.meet);
            bin.push_back(m.join);
        }
        if (has_fus(m)) bin.push_back(m.fus);
        // Constants need no test: a value without arguments cannot tell x from y.
        for (int c = 0; c < m.ncon; ++c) {
            if (m.conarity[c] == 1) un.push_back(m.conmon[c]);
            if (m.conarity[c] == 2) bin.push_back(m.condy[c]);
        }
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y) {
                if (p[static_cast<std::size_t>(x)] != p[static_cast<std::size_t>(y)]) continue;
                for (const int* u : un)
                    if (!same(u[x], u[y])) return false;
                // The related pair is tried as right and as left argument against every k. On
                // complete tables, transitivity then covers both arguments changing at once.
                for (auto t : bin)
                    for (int k = 0; k < n; ++k)
                        if (!same(t[k][x], t[k][y]) || !same(t[x][k], t[y][k])) return false;
            }
        return true;
    }

    explicit BruteForce(const Matrix& mm) : m(mm) {
        int n = m.siz + 1;
        std::vector<int> p(static_cast<std::size_t>(n), 0);
        // Extends p one element at a time. An element joins a class in use or opens class top + 1,
        // so no partition comes up twice: three elements give 000, 001, 010, 011 and 012.
        std::function<void(int, int)> grow = [&](int i, int top) {
            if (i == n) {
                if (is_compatible(p)) compatible.push_back(p);
                return;
            }
            for (int c = 0; c <= top + 1; ++c) {
                p[static_cast<std::size_t>(i)] = c;
                grow(i + 1, std::max(top, c));
            }
        };
        grow(1, 0);
    }

    // same[x][y] for the generated congruence.
    std::vector<std::vector<bool>> generated(int a, int b) const {
        int n = m.siz + 1;
        // Starts with every pair related and drops those that some partition separates. The
        // one-class partition is always compatible and joins a and b, so at least one partition
        // takes part.
        std::vector<std::vector<bool>> r(static_cast<std::size_t>(n),
                                         std::vector<bool>(static_cast<std::size_t>(n), true));
        for (const auto& p : compatible) {
            if (p[static_cast<std::size_t>(a)] != p[static_cast<std::size_t>(b)]) continue;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    if (p[static_cast<std::size_t>(x)] != p[static_cast<std::size_t>(y)])
                        r[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
        }
        return r;
    }
};

std::vector<Matrix> generated_algebras(std::uint64_t seed, int max_siz, bool product, int count) {
    GenOptions o;
    o.seed = seed;
    o.min_siz = 1;
    o.max_siz = max_siz;
    o.order = seed % 3 == 0   ? OrderKind::poset
              : seed % 3 == 1 ? OrderKind::any
                              : OrderKind::lattice;
    o.product = product;
    o.max_matrices = count;
    o.size_entries = count;
    o.max_entries = 2;
    o.empty_level = 0;
    return read_all(generate_stream(o, nullptr));
}

TEST(Congruence, AgreesWithEveryPartitionOnGeneratedAlgebras) {
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed)
        for (const Matrix& m : generated_algebras(seed, 5, seed % 2 == 0, 6)) {
            BruteForce brute(m);
            // Simple: only the identity and the total partition are compatible.
            ASSERT_EQ(simple(OwnView(m).view), brute.compatible.size() == 2) << "seed " << seed;
            // Pairs come in both orders and include a = b, where the identity is expected.
            for (int a = 0; a <= m.siz; ++a)
                for (int b = 0; b <= m.siz; ++b) {
                    Labels l = cong(m, a, b);
                    auto r = brute.generated(a, b);
                    for (int x = 0; x <= m.siz; ++x)
                        for (int y = 0; y <= m.siz; ++y)
                            ASSERT_EQ(l[static_cast<std::size_t>(x)] ==
                                          l[static_cast<std::size_t>(y)],
                                      r[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
                                << "seed " << seed << " pair " << a << "," << b;
                    // Classes numbered by first occurrence.
                    int next = 0;
                    for (int x = 0; x <= m.siz; ++x) {
                        // A label may repeat an earlier one or be exactly next: 0, 1, 0, 2 passes,
                        // while 0, 2 fails.
                        ASSERT_LE(l[static_cast<std::size_t>(x)], next);
                        if (l[static_cast<std::size_t>(x)] == next) ++next;
                    }
                    ++checked;
                }
        }
    EXPECT_GT(checked, 1000);
}

TEST(Congruence, FastLabelsEqualTheLiteralSweep) {
    // Twelve elements have over four million partitions, too many to try for each matrix, so the
    // literal version is the reference here.
    for (std::uint64_t seed = 100; seed < 140; ++seed)
        for (const Matrix& m : generated_algebras(seed, 11, seed % 2 == 0, 5))
            for (int a = 0; a <= m.siz; ++a)
                for (int b = 0; b < a; ++b) {
                    int labels[MAXEL];
                    literal::non_degenerate(m, a, b, labels);
                    ASSERT_EQ(cong(m, a, b), Labels(labels, labels + MAXEL)) << "seed " << seed;
                }
}

TEST(Irreducible, EdgeCases) {
    Matrix two = one(TWO);
    EXPECT_EQ(si(two), 1);
    Matrix c3 = one(CHAIN3);
    EXPECT_EQ(si(c3), 1);
    Matrix b4 = one(boolean4(true));
    // The classes {0, 1}, {2, 3} and {0, 2}, {1, 3} are two nontrivial congruences that share only
    // the identity, so the algebra is reducible.
    EXPECT_EQ(si(b4), 0);
    EXPECT_EQ(literal::si(b4), 0);
    // The outer pair (1, 0) and the inner pair (2, 0) meet in the identity.
    int labels[2 * MAXEL];
    // orthogonal takes two label rows laid end to end, the second starting at MAXEL.
    non_degenerate(b4, 1, 0, labels);
    non_degenerate(b4, 2, 0, labels + MAXEL);
    EXPECT_EQ(literal::orthogonal(b4, labels), 1);
    // With the same congruence in both rows, 0 and 1 agree in both labels, so the meet is no
    // longer the identity.
    non_degenerate(b4, 1, 0, labels + MAXEL);
    EXPECT_EQ(literal::orthogonal(b4, labels), 0);
    EXPECT_EQ(b4.note[0], 0);
}

TEST(Irreducible, FastTestAcceptsWhatTheLiteralTestAccepts) {
    int accepted = 0, rejected = 0, partial = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed)
        for (Matrix& m : generated_algebras(seed, 7, seed % 2 == 0, 8)) {
            int fast = si(m);
            // The two results must be equal, so a wrong rejection fails here just as a wrong
            // acceptance does.
            ASSERT_EQ(fast, literal::si(m)) << "seed " << seed << " size " << m.siz + 1;
            (fast ? accepted : rejected) += 1;
            if (OwnView(m).view.partial) ++partial;
        }
    // Both outcomes, and tables with missing bounds, are well represented.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(rejected, 100);
    EXPECT_GT(partial, 50);
}

} // namespace
