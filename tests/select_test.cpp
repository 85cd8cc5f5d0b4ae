/*
 * Feeds matrix streams held in strings to the selection driver and compares its output, exactly or
 * by its ending, with what a given predicate should let through. A predicate answers 1 to keep a
 * matrix, 0 to drop it and -1 to stop the run. Other tests go below the driver: they step the
 * reader and increment_ok by hand, print and pack a matrix with huge counters, or let a child
 * process abort and match its message. The tests that use reject_one share rejected_number, which
 * has to be set before the driver runs.
 */
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_pack.h"
#include "examples.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM_increment.h"
#include "record/RM_levels.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

// Compared with totread, which is already 1 when the first matrix reaches the predicate. The value
// outlives a test, so each user of reject_one sets it afresh.
int rejected_number = 0;
int reject_one(Matrix& m) {
    return m.totread == rejected_number ? 0 : 1;
}
int reject_all(Matrix&) {
    return 0;
}
// Ends the run on the first matrix, which still counts as read: the trailer then says 1 read, 0
// written.
int stop_at_once(Matrix&) {
    return -1;
}
// An answer outside -1, 0 and 1 drops the matrix and lets the run go on: the trailer case expects
// 3 read, 0 written.
int answer_seven(Matrix&) {
    return 7;
}

TEST(Select, Example2AllAcceptedReproducesTheInput) {
    EXPECT_EQ(select_string(EXAMPLE2, True, 2), EXAMPLE2);
}

TEST(Select, Example2WithOneMatrixRejected) {
    // The part common to both outputs: header, connective, size, order, designated set and
    // implication. The matrices differ only below that.
    const std::string head = " 0 0 0 0 1 0 1\n 1 2 o\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n";
    rejected_number = 2;
    EXPECT_EQ(select_string(EXAMPLE2, reject_one, 2),
              head + " 1 1\n 0 0 0 1\n -1\n 0 1\n 0 0 0 1\n -1 -1 -1 -1 -1 -1\n");
    // With matrix 1 gone, matrix 2 becomes the first one written, so its connective table 0 1 1 1
    // stands where 0 0 0 1 stood. What follows is unchanged.
    rejected_number = 1;
    EXPECT_EQ(select_string(EXAMPLE2, reject_one, 2),
              head + " 1 1\n 0 1 1 1\n -1\n 0 1\n 0 0 0 1\n -1 -1 -1 -1 -1 -1\n");
}

TEST(Select, WrittenCountersOfExample2) {
    // The counters with which each accepted matrix is written.
    struct Case {
        // Position in the stream, counted from 1; 0 matches no matrix, so nothing is rejected.
        int rejected;
        std::vector<std::vector<long long>> written;
    };
    // Rejecting matrix 1 gives matrix 2 the counters 1 1 1 1 1 instead of 1 1 1 1 2: numbers are
    // given to what is written, with no gap for what was dropped.
    for (const Case& c : {Case{0, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 2}, {1, 1, 1, 2, 1}}},
                          Case{2, {{1, 1, 1, 1, 1}, {1, 1, 1, 2, 1}}},
                          Case{1, {{1, 1, 1, 1, 1}, {1, 1, 1, 2, 1}}}}) {
        Input in;
        input_from_string(in, EXAMPLE2);
        auto m = mat_initial();
        read_header(in, *m);
        std::vector<std::vector<long long>> got;
        int n = 0;
        // newsiz delivers the first matrix and newcase each later one, both answering 1 while
        // there is one. The continue below still runs newcase, so a rejected matrix is stepped
        // over.
        for (int more = newsiz(in, *m); more == 1; more = newcase(in, *m)) {
            if (++n == c.rejected) continue;
            // Called for accepted matrices only, which is what keeps the _out counters apart from
            // the reader's own count.
            increment_ok(*m);
            got.push_back(
                {m->ordno_out, m->desno_out, m->matno_out, m->boxno_out, m->plusno_out[0]});
        }
        EXPECT_EQ(got, c.written) << "rejected " << c.rejected;
        input_close(in);
    }
}

// A zero counter marks a level to be numbered anew. The level just above the run of zeros rises by
// one, and the zeroed levels restart at 1.
TEST(Select, IncrementRaisesTheUpperConnectiveAndResetsTheLower) {
    auto m = mat_initial();
    m->ncon = 2;
    m->matno_out = 1;
    m->desno_out = m->ordno_out = 1;
    m->plusno_out[0] = 0; // connective 0 changed, the implication did not
    m->plusno_out[1] = 0;
    increment_ok(*m);
    // The implication level had an entry already: its counter rises.
    EXPECT_EQ(m->matno_out, 2);
    EXPECT_EQ(m->plusno_out[0], 1);
    EXPECT_EQ(m->plusno_out[1], 1);
    // Now only the lower connective is zero, so the rise stops at connective 0, which goes from 1
    // to 2.
    m->plusno_out[1] = 0;
    increment_ok(*m);
    EXPECT_EQ(m->plusno_out[0], 2);
    EXPECT_EQ(m->plusno_out[1], 1);
}

// The stream of the writer's worked example: four three-element matrices.
const std::string WORKED = " 1 0 0 0 1 1 0\n"
                           " 0\n"
                           " 2\n"
                           " 2 1 0\n"
                           " 1 1 1 0 1 1 0 0 1\n"
                           " 0 1 1\n"
                           " 2 2 2 0 1 2 0 0 2\n"
                           " 2 2 2 0 2 2 0 0 2\n"
                           " -1\n"
                           " 0 0 1\n"
                           " 2 2 2 0 1 2 0 0 2\n"
                           " -1\n"
                           " -1\n"
                           " -1\n"
                           " 2 0 1\n"
                           " 1 1 1 0 1 1 0 0 1\n"
                           " 0 1 1\n"
                           " 2 2 2 0 1 2 0 0 2\n";

TEST(Select, WriterWorkedExample) {
    // WORKED stops before the closing entries so that both tests can append them. The mode 2
    // outputs here close with five -1 entries, or six where the stream declares an extra
    // connective.
    EXPECT_EQ(select_string(WORKED + " -1 -1 -1 -1 -1\n", True, 2), WORKED + " -1 -1 -1 -1 -1\n");
}

// The mark is the implication's entry for row 1, column 0: 0 in the four matrices to keep, 1 in
// the five added ones.
int reject_marked(Matrix& m) {
    return m.aro[1][0] == 1 ? 0 : 1;
}

TEST(Select, WriterWorkedExampleAmongRejectedMatrices) {
    // The same four matrices with rejected ones (implication row 1 starting
    // with 1) around them: a rejected implication, a rejected designated set,
    // a rejected order and a rejected negation.
    const std::string input = " 1 0 0 0 1 1 0\n 0\n 2\n 2 1 0\n 1 1 1 0 1 1 0 0 1\n"
                              " 0 1 1\n 2 2 2 1 1 2 0 0 2\n 2 2 2 0 1 2 0 0 2\n"
                              " 2 2 2 1 0 2 0 0 2\n 2 2 2 0 2 2 0 0 2\n -1\n"
                              " 1 1 1\n 2 2 2 1 1 1 0 0 2\n -1\n"
                              " 0 0 1\n 2 2 2 0 1 2 0 0 2\n -1 -1\n"
                              " 1 1 1 1 1 1 1 1 1\n 0 0 1\n 2 2 2 1 1 1 1 1 1\n -1 -1 -1\n"
                              " 0 2 1\n 1 1 1 0 1 1 0 0 1\n 0 1 1\n 2 2 2 1 2 2 0 0 2\n -1 -1 -1\n"
                              " 2 0 1\n 1 1 1 0 1 1 0 0 1\n 0 1 1\n 2 2 2 0 1 2 0 0 2\n"
                              " -1 -1 -1 -1 -1\n";
    // A group whose matrices are all rejected must leave no trace: the negation 0 2 1 occurs with
    // a rejected matrix alone, so neither it nor its order and designated set may be written.
    EXPECT_EQ(select_string(input, reject_marked, 2), WORKED + " -1 -1 -1 -1 -1\n");
}

struct TrailerCase {
    int mode;
    Predicate predicate;
    std::string stream;
    std::string tail; // what the output must end with
    bool whole;       // the output is exactly the tail
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TrailerCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const TrailerCase& c, std::ostream* os) {
    *os << "mode " << c.mode << (c.whole ? ", the whole output" : ", the end of the output");
}

class Trailers : public testing::TestWithParam<TrailerCase> {};

TEST_P(Trailers, CloseEveryMode) {
    const TrailerCase& c = GetParam();
    std::string out = select_string(c.stream, c.predicate, c.mode);
    if (c.whole) {
        EXPECT_EQ(out, c.tail);
    } else {
        // ASSERT rather than EXPECT: with an output shorter than the tail, the subtraction below
        // would wrap round and substr would throw.
        ASSERT_GE(out.size(), c.tail.size());
        EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Trailers,
    testing::Values(
        TrailerCase{1, reject_all, EXAMPLE1, "\n\n Total read: 3\n Total written: 0\n\n", true},
        TrailerCase{1, True, " 0 0 0 0 0 0 0\n 0\n -1\n",
                    "\n\n Total read: 0\n Total written: 0\n\n", true},
        TrailerCase{1, True, EXAMPLE1, "\n\n Total read: 3\n Total written: 3\n\n", false},
        TrailerCase{1, stop_at_once, EXAMPLE1, "\n\n Total read: 1\n Total written: 0\n\n", true},
        TrailerCase{1, answer_seven, EXAMPLE1, "\n\n Total read: 3\n Total written: 0\n\n", true},
        TrailerCase{2, reject_all, EXAMPLE1, " -1 -1 -1 -1 -1\n", true},
        TrailerCase{2, reject_all, EXAMPLE2, " -1 -1 -1 -1 -1 -1\n", true},
        TrailerCase{2, True, EXAMPLE1, " 1 1 0 1\n -1 -1 -1 -1 -1\n", false},
        // With nothing kept the document still compiles: preamble, then end.
        TrailerCase{3, reject_all, EXAMPLE1,
                    "\n\\setlength{\\tabcolsep}{1.5mm}\n\n\n\n\\end{document}\n", false},
        TrailerCase{3, True, EXAMPLE1, "\\end{tabular}}\n\n\\end{document}\n", false},
        TrailerCase{0, True, EXAMPLE1, "", true}),
    [](const testing::TestParamInfo<TrailerCase>& p) {
        // Several cases share a mode, and test names must be unique, so the index is added: the
        // first mode 2 case is mode2_case5.
        return "mode" + std::to_string(p.param.mode) + "_case" + std::to_string(p.index);
    });

// The third matrix has a new designated set, so a -1 closes the implications before 1 1 is
// written.
TEST(Select, FirstAcceptedMatrixIsWrittenWhole) {
    rejected_number = 1;
    // Matrix 2 of example 1 differs from matrix 1 only in its implication, yet
    // as the first written matrix it carries the header and every level.
    EXPECT_EQ(select_string(EXAMPLE1, reject_one, 2),
              " 1 0 0 0 0 1 0\n 0\n 1\n 1 0\n 1 1 0 1\n 0 1\n 1 0 0 1\n -1\n 1 1\n 1 1 0 1\n"
              " -1 -1 -1 -1 -1\n");
}

TEST(Select, NullaryConnectiveLineHasNoLeadingBlank) {
    // The values of t, 1 and then 0, stand at the start of their lines while the other lines begin
    // with a blank. The input has the same layout, so it must come back byte for byte.
    const std::string s =
        " 0 0 0 0 0 0 0\n 1 0 t\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n1\n0\n -1 -1 -1 -1 -1 -1\n";
    EXPECT_EQ(select_string(s, True, 2), s);
}

TEST(Select, StreamWithoutNegationClimbsToTheSize) {
    // Three -1 entries close the implications, designated sets and orders. With no negation level
    // the next entry is a size, here 1 again, and a full set of tables follows it.
    const std::string s = " 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1\n -1\n -1\n"
                          " 1\n 1 0 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1 -1\n";
    EXPECT_EQ(select_string(s, True, 2), s);
}

using SelectDeath = testing::Test;

// Totals and positions beyond 2^31 are counted and printed as they are: a
// stream may hold that many matrices, and a level that many entries.
TEST(Select, TotalsAndPositionsBeyondTwoToThe31) {
    std::vector<Matrix> ms = read_all(EXAMPLE1);
    ASSERT_FALSE(ms.empty());
    Matrix& m = ms[0];
    m.totread = 3000000000LL;
    m.totwritten = 2500000001LL;
    EXPECT_EQ(capture_stdout([&] { write_trailer(m, PrintMode::plain); }),
              "\n\n Total read: 3000000000\n Total written: 2500000001\n\n");
    m.negno_out = m.ordno_out = m.desno_out = 1;
    // Cut to 32 bits this would print as 7; whole, it is 4294967303.
    m.matno_out = (1LL << 32) + 7;
    std::string plain = capture_stdout([&] { printmat(m, PrintMode::plain, 0, stdout); });
    EXPECT_NE(plain.find("Implication 2.1.1.1.4294967303"), std::string::npos) << plain;
    // The packed store of the parallel driver carries the counters whole.
    PackedFile file;
    file.header = mat_initial();
    *file.header = m;
    // Set after the header was copied, so the value checked at the end has to come from the packed
    // matrix and not from the header.
    m.matno_in = (1LL << 33) + 1;
    pack_matrix(file, m);
    auto back = mat_initial();
    unpack_header(file, *back);
    unpack_matrix(file, 0, *back);
    EXPECT_EQ(back->totread, 3000000000LL);
    EXPECT_EQ(back->matno_in, (1LL << 33) + 1);
}

TEST(SelectDeath, UnrecognisedPrintCounterStopsEveryMode) {
    auto m = mat_initial();
    EXPECT_EXIT(printmat(*m, PrintMode::nothing, 2, stdout), testing::ExitedWithCode(1),
                "^\n\n Aborting on detection of an error\n Unrecognised print_counter mode: 2\n$");
}

TEST(SelectDeath, AbortTextIsNeverAFormat) {
    EXPECT_EXIT(Abort_text("100%s %d done"), testing::ExitedWithCode(1),
                "^\n\n Aborting on detection of an error\n 100%s %d done\n$");
    // The -1 must leave no trace in the message.
    EXPECT_EXIT(Abort("synopsis: x <file>", -1), testing::ExitedWithCode(1),
                "^\n\n Aborting on detection of an error\n synopsis: x <file>\n$");
}

// Memory that runs out ends through Abort with the program's name. (Under
// AddressSanitizer its own allocator answers such a request first.)
#if !defined(UNDER_ADDRESS_SANITIZER)
void run_out_of_memory() {
    static const Program<CommandLine> program{{"memtest", "usage: memtest", "", "memtest"},
                                              selection_tables<CommandLine>()};
    char name[] = "memtest";
    char* argv[] = {name, nullptr};
    // Has to come before the allocation, because the expected message begins with the program's
    // name.
    parse_command_line(1, argv, program);
    // The address escapes, so that no compiler may leave the allocation out.
    std::vector<char> huge(static_cast<std::size_t>(-1) / 4);
    // Reached only if the allocation succeeds. A quarter of the size_t range is below the vector's
    // own limit, so the allocator is what fails, not the vector's length check.
    std::printf("%p\n", static_cast<void*>(huge.data()));
}

TEST(CommandLineDeath, MemoryThatRunsOutEndsWithAMessage) {
    EXPECT_EXIT(run_out_of_memory(), testing::ExitedWithCode(1), "memtest: out of memory\n$");
}
#endif

} // namespace
