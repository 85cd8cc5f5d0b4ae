#include "examples.h"
#include "reader/RM_input.h"
#include "streamgen.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Counters = std::vector<long long>;

TEST(Reader, Example1DeliversThreeMatricesWithTheirCounters) {
    std::vector<Matrix> ms = read_all(EXAMPLE1);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(read_counters(ms[0]), (Counters{1, 1, 1, 1}));
    EXPECT_EQ(read_counters(ms[1]), (Counters{1, 1, 1, 2}));
    EXPECT_EQ(read_counters(ms[2]), (Counters{1, 1, 2, 1}));
    EXPECT_EQ(ms[0].siz, 1);
    EXPECT_EQ(ms[0].neg[0], 1);
    EXPECT_EQ(ms[0].neg[1], 0);
    EXPECT_EQ(ms[1].aro[0][1], 0);
    EXPECT_EQ(ms[2].des[0], 1);
    EXPECT_EQ(ms[2].aro[0][1], 1);
}

TEST(Reader, Example2DeliversThreeMatricesWithTheirCounters) {
    std::vector<Matrix> ms = read_all(EXAMPLE2);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[0].ncon, 1);
    EXPECT_EQ(ms[0].conarity[0], 2);
    EXPECT_STREQ(ms[0].conname[0], "o");
    EXPECT_EQ(read_counters(ms[0]), (Counters{1, 1, 1, 1, 1}));
    EXPECT_EQ(read_counters(ms[1]), (Counters{1, 1, 1, 1, 2}));
    EXPECT_EQ(read_counters(ms[2]), (Counters{1, 1, 1, 2, 1}));
    EXPECT_EQ(ms[1].condy[0][0][1], 1);
    EXPECT_EQ(ms[2].box[0], 0);
    EXPECT_EQ(ms[2].condy[0][0][1], 0);
}

struct CountCase {
    const char* what;
    std::string stream;
    std::size_t matrices;
};

// What a failing case prints: its description, not its bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.what;
}

class ReaderShapes : public testing::TestWithParam<CountCase> {};

TEST_P(ReaderShapes, DeliversTheLeavesAndNoError) {
    const CountCase& c = GetParam();
    Input in;
    input_from_string(in, c.stream);
    auto m = mat_initial();
    read_header(in, *m);
    std::size_t n = 0;
    for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m)) ++n;
    EXPECT_FALSE(in.failed) << in.error;
    EXPECT_EQ(n, c.matrices);
    input_close(in);
}

const std::string bare = " 0 0 0 0 0 0 0\n 0\n";
const std::string chain = " 1\n 1 1 0 1\n 0 1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderShapes,
    testing::Values(
        CountCase{"header then end", bare + " -1\n", 0},
        CountCase{"size 0 ends the stream", bare + " 0\n 1 1 0 1\n", 0},
        CountCase{"size 16 ends the stream", bare + " 16\n", 0},
        CountCase{"end of input where a size is due", bare + chain + " 1 1 0 1\n -1 -1 -1\n", 1},
        CountCase{"empty negation level",
                  " 1 0 0 0 0 0 0\n 0\n 1 -1 1 1 0\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1 -1\n",
                  1},
        CountCase{"empty designated level climbs to the order",
                  bare + " 1\n 1 1 0 1\n -1\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1\n", 1},
        CountCase{"-7 is an end mark", bare + chain + " 1 1 0 1\n -7 -7 -7 -7\n", 1},
        CountCase{"each implication completes a matrix",
                  bare + chain + " 1 1 0 1 1 0 0 1 0 0 0 0\n -1 -1 -1 -1\n", 3},
        CountCase{"nullary connective takes one value",
                  " 0 0 0 0 0 0 0\n 1 0 t\n" + chain + " 1 1 0 1\n 1\n 0\n -1 -1 -1 -1 -1\n", 2},
        CountCase{"names across line breaks, 15 characters",
                  " 0 0 0 0 0 0 0\n 2\n 0\nabcdefghijklmno\n\n1\tsq\n" + chain +
                      " 1 1 0 1\n 1 0 1 -1 -1 -1 -1 -1 -1\n",
                  1},
        CountCase{"CRLF line ends",
                  " 0 0 0 0 0 0 0\r\n 0\r\n 1\r\n 1 1 0 1\r\n 0 1\r\n 1 1 0 1\r\n -1 -1 -1 -1\r\n",
                  1},
        CountCase{"a selection's empty output is an empty stream", " -1 -1 -1 -1 -1\n", 0},
        CountCase{"the same with ten end marks", " -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n", 0},
        CountCase{"both has_neg and has_box end without the size mark",
                  " 1 0 0 0 0 0 1\n 0\n 1\n 1 0\n 1 1 0 1\n 0 1\n 1 1 0 1\n 0 1\n -1 -1 -1 -1 -1\n",
                  1}),
    [](const testing::TestParamInfo<CountCase>& p) { return test_name(p.param.what); });

TEST(Reader, FifteenCharacterNameFillsItsSlot) {
    std::vector<Matrix> ms =
        read_all(" 0 0 0 0 0 0 0\n 1 0 abcdefghijklmno\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 1\n -1\n");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_STREQ(ms[0].conname[0], "abcdefghijklmno");
    EXPECT_EQ(ms[0].conname[0][15], 0);
}

TEST(Reader, OrderAndDesignatedKeepWideValuesAndCountThemAsOne) {
    std::vector<Matrix> ms =
        read_all(" 0 0 0 0 0 1 0\n 0\n 1\n 7 3 0 2\n 0 5\n 1 1 0 1\n -1 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].ord[0][0], 7);
    EXPECT_EQ(ms[0].des[1], 5);
    EXPECT_EQ(ms[0].join[0][1], 1);
    EXPECT_EQ(ms[0].t_elem, 1);
}

TEST(Reader, UpperTablesKeepTheirContentsAcrossMatrices) {
    // A 16-element matrix, then a 3-element one: rows 3..15 keep the old values.
    std::string s = " 0 0 0 0 0 0 0\n 0\n 15\n";
    for (int i = 0; i < 256; ++i) s += (i / 16 <= i % 16) ? " 1" : " 0";
    s += "\n";
    for (int i = 0; i < 16; ++i) s += " 1";
    for (int i = 0; i < 256; ++i) s += " 9";
    s += "\n -1 -1 -1 2\n 1 1 1 0 1 1 0 0 1\n 0 0 1\n 0 0 0 0 0 0 0 0 0\n -1 -1 -1 -1\n";
    std::vector<Matrix> ms = read_all(s);
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(ms[1].siz, 2);
    EXPECT_EQ(ms[1].aro[2][2], 0);
    EXPECT_EQ(ms[1].aro[15][15], 9);
}

struct BadCase {
    const char* what;
    std::string stream;
    std::string message;
    std::size_t matrices; // delivered before the fault
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReaderFaults : public testing::TestWithParam<BadCase> {};

// Each case as it is, and with blanks after it: near the end of the input
// the reader takes every entry the careful way, further from it a small
// entry in the writer's layout is taken at once, and both must stop at the
// same fault with the same message.
TEST_P(ReaderFaults, StopsWithAMessageNamingLineAndLevel) {
    const BadCase& c = GetParam();
    for (const std::string& stream : {c.stream, c.stream + std::string(64, ' ')}) {
        Input in;
        input_from_string(in, stream);
        auto m = mat_initial();
        read_header(in, *m);
        std::size_t n = 0;
        for (int more = in.failed ? 0 : newsiz(in, *m); more == 1; more = newcase(in, *m)) ++n;
        EXPECT_TRUE(in.failed);
        EXPECT_EQ(in.error, c.message) << stream.size() - c.stream.size() << " blanks after";
        EXPECT_EQ(n, c.matrices);
        input_close(in);
    }
    // The same through a feed after the header, in blocks that cut the text
    // at every blank, and in one block.
    for (std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        Input in;
        input_from_string(in, c.stream);
        auto m = mat_initial();
        read_header(in, *m);
        if (!in.failed) input_feed(in, 2, block);
        std::size_t n = 0;
        for (int more = in.failed ? 0 : newsiz(in, *m); more == 1; more = newcase(in, *m)) ++n;
        EXPECT_TRUE(in.failed);
        EXPECT_EQ(in.error, c.message) << "a feed of blocks of " << block;
        EXPECT_EQ(n, c.matrices) << "a feed of blocks of " << block;
        input_close(in);
    }
}

const std::string one = " 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n";
// A matrix of three elements: its tables have nine cells.
const std::string three =
    " 0 0 0 0 0 0 0\n 0\n 2\n 1 1 1 0 1 1 0 0 1\n 0 0 1\n 2 2 2 0 2 2 0 0 2\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderFaults,
    testing::Values(
        BadCase{"empty input", "", "line 1, header: input ends inside the header", 0},
        BadCase{"only whitespace", " \n\t\n", "line 1, header: input ends inside the header", 0},
        BadCase{"truncated header", " 1 0 0\n", "line 1, header: input ends inside the header", 0},
        BadCase{"truncated name list", " 0 0 0 0 0 0 0\n 2 0 t 1\n",
                "line 2, header: input ends inside the header", 0},
        BadCase{"ncon 33", " 0 0 0 0 0 0 0\n 33\n", "line 2, header: ncon 33 is outside 0..32", 0},
        BadCase{"ncon -2", " 0 0 0 0 0 0 0\n -2\n", "line 2, header: ncon -2 is outside 0..32", 0},
        BadCase{"arity 3", " 0 0 0 0 0 0 0\n 1 3 t\n",
                "line 2, header: arity 3 of connective 0 is outside 0..2", 0},
        BadCase{"16-character name", " 0 0 0 0 0 0 0\n 1 0 abcdefghijklmnop\n",
                "line 2, header: name of connective 0 is longer than 15 characters", 0},
        BadCase{"non-integer flag", " 0 0 x 0 0 0 0\n", "line 1, header: 'x' is not an integer", 0},
        BadCase{"truncated entry", one + " 1 1\n",
                "line 7, implication level: input ends inside an entry", 1},
        BadCase{"levels left open", one,
                "line 6, implication level: input ends before the level is closed", 1},
        BadCase{"non-integer in an entry", one + " 1 1 0 q\n",
                "line 7, implication level: 'q' is not an integer", 1},
        BadCase{"digits then letters", one + " 1 1 0 1x\n",
                "line 7, implication level: '1x' is not an integer", 1},
        BadCase{"non-integer size", " 0 0 0 0 0 0 0\n 0\n two\n",
                "line 3, size level: 'two' is not an integer", 0},
        BadCase{"value above siz", one + " 1 2 0 1\n",
                "line 7, implication level: value 2 is outside 0..1", 1},
        BadCase{"first value above siz", one + " 2 1 0 1\n",
                "line 7, implication level: value 2 is outside 0..1", 1},
        BadCase{"value above siz in nine cells", three + " 2 2 2 0 2 2 0 0 3\n",
                "line 7, implication level: value 3 is outside 0..2", 1},
        BadCase{"two digits in nine cells", three + " 2 2 2 0 10 2 0 0 2\n",
                "line 7, implication level: value 10 is outside 0..2", 1},
        BadCase{"a sign in a row of three", three + " 2 2 2 0 2 2 0 0 2 -1\n 0 +1 x\n",
                "line 8, designated level: 'x' is not an integer", 2},
        BadCase{"negative after the first value", one + " 1 -1 0 1\n",
                "line 7, implication level: value -1 is outside 0..1", 1},
        BadCase{"negative order cell", " 0 0 0 0 0 0 0\n 0\n 1\n 1 -1 0 1\n",
                "line 4, order level: negative value -1 inside an entry", 0},
        BadCase{"negation out of range", " 1 0 0 0 0 0 0\n 0\n 1\n 1 5\n",
                "line 4, negation level: value 5 is outside 0..1", 0},
        BadCase{"integer beyond int", one + " 1 1 0 2147483648\n",
                "line 7, implication level: '2147483648' is too large for an int", 1},
        BadCase{"negative integer beyond int", " 0 0 0 0 0 0 0\n 0\n -99999999999\n",
                "line 3, size level: '-99999999999' is too large for an int", 0},
        BadCase{"connective out of range",
                " 0 0 0 0 0 0 0\n 1 1 sq\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 0 3\n",
                "line 7, level of connective 0: value 3 is outside 0..1", 0},
        BadCase{"control bytes are not echoed", one + " \x1b[2J\n",
                "line 7, implication level: '?[2J' is not an integer", 1},
        BadCase{"a long bad token is shown cut", one + " 1 1 0 1abcdefghijklmnopqrstuvwxyz\n",
                "line 7, implication level: '1abcdefghijklmno...' is not an integer", 1},
        BadCase{"more zeros than any integer has", one + " 1 1 0 " + std::string(80, '0') + "1\n",
                "line 7, implication level: '0000000000000000...' is not an integer", 1},
        BadCase{"eleven significant digits", one + " 1 1 0 +00012345678901\n",
                "line 7, implication level: '+00012345678901' is too large for an int", 1},
        BadCase{"NUL bytes end the read at once", one + std::string(1 << 20, '\0'),
                "line 7, implication level: '????????????????...' is not an integer", 1}),
    [](const testing::TestParamInfo<BadCase>& p) { return test_name(p.param.what); });

TEST(Reader, LeadingZerosAndSignsAreReadByValue) {
    std::vector<Matrix> ms =
        read_all(" 0 0 0 0 0 0 0\n 0\n 00000000001\n +1 1 0 0000000000001\n 0 +0001\n"
                 " 1 1 0 000000000000000000000000000000000001\n -0000000001 -1 -1 -1\n");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].siz, 1);
    EXPECT_EQ(ms[0].ord[1][1], 1);
    EXPECT_EQ(ms[0].des[1], 1);
    EXPECT_EQ(ms[0].aro[1][1], 1);
}

// A temporary file, written anew by each put and removed at the end.
struct ScratchFile {
    char name[32] = "/tmp/readerXXXXXX";
    ScratchFile() {
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        if (fd >= 0) close(fd);
    }
    ~ScratchFile() { std::remove(name); }
    void put(const std::string& text) const {
        std::FILE* f = std::fopen(name, "w");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

// Every token boundary at every offset around the end of a full buffer: the
// same stream read from a file (whole blocks of 256 KiB) and from memory,
// shifted by 0 to 39 bytes, gives the same matrices. The streams are the
// writer's layout, messy spacing, and runs of 8 to 23 blanks between tokens,
// which let a table's text run past what the scanner tops the buffer up to.
// Generated streams of every shape (headers with connectives, messy
// spacing, wide values, missing levels), read from the text and through a
// feed with blocks of a few bytes to many kilobytes, on one and on three
// threads, in step: the same matrices, the same counters, the same end.
TEST(Reader, AFeedDeliversWhatTheTextDelivers) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        GenOptions o;
        o.seed = seed;
        o.min_siz = 1;
        o.max_siz = seed % 3 == 0 ? 15 : 4;
        o.messy_spacing = seed % 2 == 0;
        o.wide_values = seed % 5 == 0;
        o.max_matrices = 300;
        std::string text = generate_stream(o, nullptr);
        // Every fourth stream cut short, so that it ends inside an entry.
        if (seed % 4 == 0) text.resize(text.size() * 2 / 3);
        const std::size_t block = std::size_t{1} << (seed % 14);
        Input plain, fed;
        input_from_string(plain, text);
        input_from_string(fed, text);
        auto p = mat_initial();
        auto f = mat_initial();
        read_header(plain, *p);
        read_header(fed, *f);
        if (!fed.failed) input_feed(fed, seed % 2 == 0 ? 1 : 3, block);
        std::size_t k = 0;
        for (;;) {
            const int a = plain.failed ? 0 : k == 0 ? newsiz(plain, *p) : newcase(plain, *p);
            const int b = fed.failed ? 0 : k == 0 ? newsiz(fed, *f) : newcase(fed, *f);
            ASSERT_EQ(a, b) << "seed " << seed << " matrix " << k;
            if (a != 1) break;
            ASSERT_TRUE(same_tables(*p, *f)) << "seed " << seed << " matrix " << k;
            ASSERT_EQ(read_counters(*p), read_counters(*f)) << "seed " << seed << " matrix " << k;
            ASSERT_EQ(p->siz, f->siz);
            ++k;
        }
        EXPECT_EQ(plain.failed, fed.failed) << "seed " << seed;
        EXPECT_EQ(plain.error, fed.error) << "seed " << seed;
        input_close(plain);
        input_close(fed);
    }
}

TEST(Reader, TokensAtEveryOffsetAroundTheEndOfAFullBuffer) {
    for (int variant = 0; variant < 3; ++variant) {
        GenOptions o;
        o.seed = 8 + static_cast<std::uint64_t>(variant);
        o.min_siz = 1;
        o.max_siz = 4;
        o.messy_spacing = variant == 1;
        o.max_bytes = variant == 2 ? 40000 : 300000;
        o.max_matrices = -1;
        o.size_entries = 1 << 30;
        std::string base = generate_stream(o, nullptr);
        if (variant == 2) {
            std::string wide;
            int k = 0;
            for (char c : base) {
                if (c == ' ')
                    wide.append(static_cast<std::size_t>(k++ % 16 + 8), ' ');
                else
                    wide += c;
            }
            base = wide;
        }
        ASSERT_GT(base.size(), 262144u + 40);
        // The oracle: the same text read from one buffer that holds it all,
        // in step with the file, one record each (the stream has tens of
        // thousands of matrices).
        const std::size_t expected = count_matrices(base);
        ASSERT_GT(expected, 10u);
        ScratchFile file;
        for (int shift = 0; shift < 40; ++shift) {
            file.put(std::string(static_cast<std::size_t>(shift), ' ') + base);
            Input in, whole;
            ASSERT_TRUE(input_open(in, file.name));
            input_from_string(whole, base);
            auto m = mat_initial();
            auto w = mat_initial();
            read_header(in, *m);
            read_header(whole, *w);
            std::size_t k = 0;
            for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m), ++k) {
                ASSERT_EQ(k == 0 ? newsiz(whole, *w) : newcase(whole, *w), 1)
                    << "variant " << variant << " shift " << shift << " matrix " << k;
                ASSERT_TRUE(same_tables(*m, *w))
                    << "variant " << variant << " shift " << shift << " matrix " << k;
            }
            EXPECT_FALSE(in.failed) << in.error;
            EXPECT_EQ(k, expected) << "variant " << variant << " shift " << shift;
            input_close(in);
            input_close(whole);
        }
    }
}

// A table whose text runs past what the scanner tops the buffer up to, and
// whose cells end at every offset before the end of the first full buffer.
TEST(Reader, AWideTableAcrossTheEndOfTheFirstBuffer) {
    const std::string gap(20, ' ');
    std::string table;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            table += gap;
            table += i <= j ? '1' : '0';
        }
    std::string matrix = " 0 0 0 0 0 0 0\n 0\n 15\n";
    const std::size_t order_at = matrix.size();
    matrix += table + "\n";
    for (int i = 0; i < 16; ++i) matrix += i == 15 ? " 1" : " 0";
    matrix += "\n";
    for (int i = 0; i < 256; ++i) {
        matrix += ' ';
        matrix += std::to_string(i % 16);
    }
    matrix += "\n -1 -1 -1 -1\n";
    const std::size_t block = 1 << 18;
    ScratchFile file;
    for (std::size_t shift = 0; shift < 2 * gap.size() + 2; ++shift) {
        // The order table begins 3000 bytes before the end of the buffer.
        file.put(std::string(block - 3000 - order_at + shift, ' ') + matrix);
        Input in;
        ASSERT_TRUE(input_open(in, file.name));
        auto m = mat_initial();
        read_header(in, *m);
        ASSERT_EQ(newsiz(in, *m), 1) << in.error;
        EXPECT_EQ(m->ord[3][2], 0);
        EXPECT_EQ(m->ord[2][3], 1);
        EXPECT_EQ(m->aro[15][15], 15);
        EXPECT_EQ(newcase(in, *m), 0);
        EXPECT_FALSE(in.failed) << in.error;
        input_close(in);
    }
}

// Tables of sixteen elements, whose cells the scanner reads many at a time:
// each cell's text is its value with or without leading zeros, after one or
// more blanks, tabs and line ends, and in some streams one cell is a fault.
// The values read are the values written, and a fault's message names the
// line the bad cell is on.
TEST(Reader, WideTablesInAnyLayoutGiveTheirValuesAndTheFaultsLine) {
    const char* gaps[] = {" ", " ", " ", "  ", "\n ", "\t", " \r\n ", "\n\n\t ", "\v "};
    struct Fault {
        const char* text;
        const char* message; // after "line L, implication level: "
    };
    const Fault faults[] = {{"x", "'x' is not an integer"},
                            {"16", "value 16 is outside 0..15"},
                            {"100", "value 100 is outside 0..15"},
                            {"-3", "value -3 is outside 0..15"},
                            {"7y", "'7y' is not an integer"},
                            {"12345678901", "'12345678901' is too large for an int"}};
    std::uint64_t state = 12345;
    auto next = [&state](unsigned bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        std::string text = " 0 0 0 0 0 0 0\n 0\n 15\n";
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) text += i <= j ? " 1" : " 0";
        text += "\n";
        for (int i = 0; i < 16; ++i) text += i == 15 ? " 1" : " 0";
        text += "\n";
        long line = 6; // the line the implication begins on
        // Not the first cell: a negative value there is an end mark.
        const int bad_cell = round % 2 == 0 ? -1 : 1 + static_cast<int>(next(255));
        const Fault& fault = faults[next(6)];
        long bad_line = 0;
        int values[256];
        for (int c = 0; c < 256; ++c) {
            // One round in four in the writer's layout of one-digit
            // values, a line end in place of a blank now and then.
            const bool narrow = round % 4 == 3;
            const char* gap = c == 0   ? " "
                              : narrow ? (next(6) == 0 ? "\n" : " ")
                                       : gaps[next(round % 4 == 1 ? 3 : 9)];
            for (const char* g = gap; *g != 0; ++g) line += *g == '\n';
            text += gap;
            values[c] = static_cast<int>(next(narrow ? 10 : 16));
            if (c == bad_cell) {
                text += fault.text;
                bad_line = line;
                continue;
            }
            if (!narrow && next(8) == 0) text += "0";
            text += std::to_string(values[c]);
        }
        text += "\n -1 -1 -1 -1\n";
        Input in;
        input_from_string(in, text);
        auto m = mat_initial();
        read_header(in, *m);
        int more = newsiz(in, *m);
        if (bad_cell < 0) {
            ASSERT_EQ(more, 1) << "round " << round << ": " << in.error;
            for (int c = 0; c < 256; ++c)
                ASSERT_EQ(m->aro[c / 16][c % 16], values[c]) << "round " << round << " cell " << c;
            EXPECT_EQ(newcase(in, *m), 0);
            EXPECT_FALSE(in.failed) << in.error;
        } else {
            EXPECT_EQ(more, 0);
            EXPECT_EQ(in.error,
                      "line " + std::to_string(bad_line) + ", implication level: " + fault.message)
                << "round " << round << " cell " << bad_cell;
        }
        input_close(in);
    }
}

TEST(Reader, StopsAtTheFirstFaultAndReadsNoFurther) {
    Input in;
    input_from_string(in, one + " 1 1 0 q\n 1 1 0 1\n -1 -1 -1 -1\n");
    auto m = mat_initial();
    read_header(in, *m);
    EXPECT_EQ(newsiz(in, *m), 1);
    EXPECT_EQ(newcase(in, *m), 0);
    EXPECT_EQ(newcase(in, *m), 0);
    EXPECT_TRUE(in.failed);
    input_close(in);
}

} // namespace
