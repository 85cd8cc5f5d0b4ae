/*
 * Checks the tables and flags that reading a matrix derives from its order, implication and
 * designated set: join, meet, fusion, the truth element and their validity marks. Small streams
 * with answers worked by hand come first, including orders where bounds are missing. The last test
 * recomputes join, meet and fusion by plain scans over generated matrices and compares every
 * entry.
 */
#include "examples.h"
#include "reader/RM_input.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<int>>;

// Copies only the n by n corner, so entries beyond the matrix's elements do not enter the
// comparison.
Rows rows(const int (*t)[MAXEL], int n) {
    Rows r(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)].assign(t[i], t[i] + n);
    return r;
}

// A three-element chain 0 < 1 < 2 with the given implication.
Matrix chain3(const char* aro) {
    // Designates 1 and 2 and sets the negation and lattice flags; only the implication varies
    // between callers.
    std::string s = " 1 0 0 0 0 1 0\n 0\n 2\n 2 1 0\n 1 1 1 0 1 1 0 0 1\n 0 1 1\n";
    s += aro;
    s += "\n -1 -1 -1 -1 -1\n";
    std::vector<Matrix> ms = read_all(s);
    EXPECT_EQ(ms.size(), 1u);
    return ms.at(0);
}

TEST(Derived, ChainJoinIsTheLargerAndMeetTheSmaller) {
    Matrix m = chain3(" 2 2 2 0 1 2 0 0 2");
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            EXPECT_EQ(m.join[i][j], std::max(i, j));
            EXPECT_EQ(m.meet[i][j], std::min(i, j));
        }
}

TEST(Derived, AntichainHasNoBounds) {
    std::vector<Matrix> ms = read_all(
        " 0 0 0 0 0 1 0\n 0\n 2\n 1 0 0 0 1 0 0 0 1\n 0 0 1\n 0 0 0 0 0 0 0 0 0\n -1 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            // A missing join is siz + 1 = 3 and a missing meet is -1, both outside the elements;
            // an element with itself still has both bounds.
            EXPECT_EQ(ms[0].join[i][j], i == j ? i : 3);
            EXPECT_EQ(ms[0].meet[i][j], i == j ? i : -1);
        }
}

TEST(Derived, ChainFusionResiduatesItsImplication) {
    Matrix m = chain3(" 2 2 2 0 1 2 0 0 2");
    // fus[a][b] is the first c with a <= b -> c. For a = 1, b = 2 the row of 2 is 0 0 2, so c = 0
    // and 1 fail and c = 2 is taken.
    EXPECT_EQ(rows(m.fus, 3), (Rows{{0, 0, 0}, {0, 1, 2}, {0, 2, 2}}));
    EXPECT_EQ(m.fus_ok, 1);
}

TEST(Derived, Example1FusionAndTruth) {
    std::vector<Matrix> ms = read_all(EXAMPLE1);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(rows(ms[0].fus, 2), (Rows{{0, 0}, {0, 1}}));
    EXPECT_EQ(ms[0].fus_ok, 1);
    EXPECT_EQ(rows(ms[1].fus, 2), (Rows{{0, 0}, {0, 1}}));
    // Every entry exists, yet residuation fails: fus[1][0] = 0 lies below 1, but 1 does not lie
    // below 0 -> 1 = 0.
    EXPECT_EQ(ms[1].fus_ok, 0);
    EXPECT_EQ(ms[0].t_elem, 1);
    EXPECT_EQ(ms[0].t_ok, 1);
    EXPECT_EQ(ms[1].t_elem, 1);
    EXPECT_EQ(ms[2].t_elem, 0);
    EXPECT_EQ(ms[2].t_ok, 1);
}

TEST(Derived, NoDesignatedElement) {
    std::vector<Matrix> ms =
        read_all(" 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 0\n 1 1 0 1\n -1 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    // With nothing designated, t_elem is siz + 1 = 2, and t_ok holds since there is no designated
    // element to lie above it.
    EXPECT_EQ(ms[0].t_elem, 2);
    EXPECT_EQ(ms[0].t_ok, 1);
}

TEST(Derived, TruthNotBelowEveryDesignated) {
    // In an antichain with designated set {0, 2}, t_elem 0 does not lie below 2.
    std::vector<Matrix> ms = read_all(
        " 0 0 0 0 0 0 0\n 0\n 2\n 1 0 0 0 1 0 0 0 1\n 1 0 1\n 0 0 0 0 0 0 0 0 0\n -1 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].t_elem, 0);
    EXPECT_EQ(ms[0].t_ok, 0);
}

TEST(Derived, MissingFusionBoundClearsTheFlag) {
    // In the antichain 0 is not below anything but 0, and no b -> c is 0.
    std::vector<Matrix> ms =
        read_all(" 0 0 0 0 0 0 0\n 0\n 1\n 1 0 0 1\n 0 1\n 1 1 1 1\n -1 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].fus[0][0], 2);
    EXPECT_EQ(ms[0].fus_ok, 0);
}

// The scans of the derivations written out literally, as an oracle for the
// bit-set versions on generated matrices with arbitrary orders.
TEST(Derived, BitSetDerivationsEqualTheLiteralScans) {
    GenOptions o;
    o.seed = 7;
    o.order = OrderKind::any;
    o.wide_values = true;
    o.max_matrices = 400;
    o.size_entries = 40;
    std::vector<Matrix> ms = read_all(generate_stream(o, nullptr));
    ASSERT_GT(ms.size(), 100u);
    for (const Matrix& m : ms) {
        int n = m.siz + 1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Both start at their marks for a missing bound, which also keep the loops
                // running. The join takes the lowest index above both elements and the meet the
                // highest below both; in an arbitrary order these need not be least or greatest
                // bounds.
                int jn = m.siz + 1, mt = -1;
                for (int k = 0; k < n && jn > m.siz; ++k)
                    if (m.ord[i][k] && m.ord[j][k]) jn = k;
                for (int k = m.siz; k >= 0 && mt < 0; --k)
                    if (m.ord[k][i] && m.ord[k][j]) mt = k;
                ASSERT_EQ(m.join[i][j], jn);
                ASSERT_EQ(m.meet[i][j], mt);
            }
        int ok = 1;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                int f = m.siz + 1;
                for (int c = 0; c < n && f > m.siz; ++c)
                    if (m.ord[a][m.aro[b][c]]) f = c;
                ASSERT_EQ(m.fus[a][b], f);
                if (f > m.siz) ok = 0;
            }
        // Residuation is tested only when every fusion exists, since a missing one would index ord
        // with siz + 1.
        if (ok)
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b)
                    for (int c = 0; c < n; ++c)
                        if ((m.ord[m.fus[a][b]][c] != 0) != (m.ord[a][m.aro[b][c]] != 0)) ok = 0;
        ASSERT_EQ(m.fus_ok, ok);
    }
}

} // namespace
