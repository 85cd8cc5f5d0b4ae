/*
 * Checks the text printed for matrices, mostly in plain mode, against expected layouts. Some cases
 * push a stream's text through select_string with a predicate, which covers reading, tables and
 * totals together; others read the matrices first and hand a chosen one to printmat with stdout
 * captured. The last test instead gives each stream a Printer and a temporary file of its own, and
 * compares printing by turns with printing one stream after the other.
 */
#include "examples.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The label a predicate leaves, for the trailer cases.
const char* label_note = "";
std::vector<int> label_values;
// The predicate is handed just the matrix, so a test must set the two globals before it calls
// select_string. A note too long for m.note is cut, and values beyond NOTEVALS are dropped;
// entries after the last value copied keep what they held.
int labelled(Matrix& m) {
    std::snprintf(m.note, sizeof m.note, "%s", label_note);
    for (std::size_t k = 0; k < label_values.size() && k < NOTEVALS; ++k)
        m.note_values[k] = label_values[k];
    return 1;
}

const std::string TRAILER1 = "\n\n Total read: 1\n Total written: 1\n\n";
// After seven header flags and a count of no connectives comes size 1, meaning elements 0 and 1,
// then the order, the designated values and the implication. The four end marks close these levels
// from the innermost out, the size level last.
const std::string TWO = " 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n -1 -1 -1 -1\n";
// The o table agrees with a o b being the least c with a <= b -> c: 1 o 1 is 1, since 1 -> 0 is 0
// and 1 -> 1 is 1, while 1 o 0 is 0, since 0 -> 0 is already 1.
const std::string TWO_TABLES = "\n\n\n Size: 2\n"
                               "\n\n\n Order table 2.1\n\n      _\b< | 0 1\n     ---+----\n"
                               "      0 | + +\n      1 | - +\n"
                               "\n\n\n Choice of truths 2.1.1\n\n           a | 0 1\n"
                               "     --------+----\n     True(a) | - +\n"
                               "\n\n Implication 2.1.1.1\n\n      -> | 0 1              o | 0 1\n"
                               "     ----+----             ---+----\n"
                               "       0 | 1 1              0 | 0 0\n"
                               "       1 | 0 1              1 | 0 1\n";

struct LabelCase {
    const char* note;
    std::vector<int> values;
    std::string after_tables;
};

// GoogleTest finds this overload by its argument's type and shows a failing parameter with it.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << "note \"" << c.note << "\" with " << c.values.size() << " values";
}

class LabelTrailer : public testing::TestWithParam<LabelCase> {};

// Also shows a stream without negation: the order climbs to the size at once
// and the numbers have no negation component.
TEST_P(LabelTrailer, FollowsTheTablesInPlainText) {
    label_note = GetParam().note;
    label_values = GetParam().values;
    EXPECT_EQ(select_string(TWO, labelled, 1), TWO_TABLES + GetParam().after_tables + TRAILER1);
}

// A label line is a blank, the note, then a blank before each value: an empty note with 2 and 5
// gives two blanks before the 2. With neither note nor values there is no line at all. Label
// values stay decimal, so the last case ends in 10. Cases are named by index because notes hold
// characters a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Forms, LabelTrailer,
    testing::Values(LabelCase{"", {}, ""}, LabelCase{"Generator: ", {}, "\n Generator: \n"},
                    LabelCase{"", {2, 5}, "\n  2 5\n"},
                    LabelCase{"Possible generators: ", {0, 1}, "\n Possible generators:  0 1\n"},
                    LabelCase{"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "\n  1 2 3 4 5 6 7 8 9 10\n"}),
    [](const testing::TestParamInfo<LabelCase>& p) { return "form" + std::to_string(p.index); });

// Prints the last matrix of the stream and no other; the stream must hold at least one.
std::string print_first(const std::string& stream, int single) {
    std::vector<Matrix> ms = read_all(stream);
    EXPECT_FALSE(ms.empty());
    clear_label(ms.back());
    return capture_stdout([&] {
        standard_printer().singlematrix = single;
        printmat(ms.back(), PrintMode::plain, 1, stdout);
        // The setting lives on in the standard printer, so it is put back for the tests that
        // follow.
        standard_printer().singlematrix = 0;
    });
}

TEST(Plain, SingleMatrixPrintsEveryLevelWhateverTheCounters) {
    // The last matrix of example 1 has counters 1.1.2.1; with singlematrix
    // the size, negation and order are printed as well.
    std::string out = print_first(EXAMPLE1, 1);
    EXPECT_NE(out.find(" Size: 2\n"), std::string::npos);
    EXPECT_NE(out.find(" Negation table 2.1\n"), std::string::npos);
    EXPECT_NE(out.find(" Order table 2.1.1\n"), std::string::npos);
    EXPECT_NE(out.find(" Choice of truths 2.1.1.2\n"), std::string::npos);
    EXPECT_NE(out.find(" Implication 2.1.1.2.1\n"), std::string::npos);
    // Here the designated values are the second choice under the same order, so without
    // singlematrix the size and order are not printed again.
    std::string plain = print_first(EXAMPLE1, 0);
    EXPECT_EQ(plain.find("Size"), std::string::npos);
    EXPECT_EQ(plain.find("Order"), std::string::npos);
}

TEST(Plain, ImplicationStandsAloneWhenFusionFails) {
    std::vector<Matrix> ms = read_all(EXAMPLE1);
    clear_label(ms[1]);
    std::string out = capture_stdout([&] { printmat(ms[1], PrintMode::plain, 1, stdout); });
    EXPECT_EQ(out, "\n\n Implication 2.1.1.1.2\n\n      -> | 0 1\n     ----+----\n"
                   "       0 | 1 0\n       1 | 0 1\n");
}

TEST(Plain, ConnectiveNamesSetTheirColumns) {
    // sq and "a" unary; "x\by" binary: a name from the input reaches the
    // terminal with its control bytes as '?', so the backspace cannot make y
    // overprint x, and the name is three columns wide.
    const std::string s = " 0 0 0 0 0 0 0\n 3 1 sq 1 a 2 x\by\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n"
                          " 1 0\n 0 0\n 0 1 1 0\n -1 -1 -1 -1 -1 -1 -1\n";
    // A one-letter name stands right before its argument, as in aa, while sq puts it in
    // parentheses. Each connective's level lies inside the one before, so its number is one
    // component longer.
    std::string out = select_string(s, True, 1);
    EXPECT_NE(out.find("\n\n sq table 2.1.1.1.1\n\n         a | 0 1\n     ------+----\n"
                       "     sq(a) | 1 0\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n\n a table 2.1.1.1.1.1\n\n      a | 0 1\n     ---+----\n     aa | 0 0\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n\n x?y table 2.1.1.1.1.1.1\n\n      x?y | 0 1\n     -----+----\n"
                       "        0 | 0 1\n        1 | 1 0\n"),
              std::string::npos);
}

TEST(Plain, SixteenElementsGiveHexadecimalColumns) {
    std::string s = " 0 0 0 0 0 0 0\n 0\n 15\n";
    // Cell i is row i / 16, column i % 16, which makes the order a chain: i = 18 is row 1, column
    // 2, and holds 1.
    for (int i = 0; i < 256; ++i) s += (i / 16 <= i % 16) ? " 1" : " 0";
    s += "\n";
    for (int i = 0; i < 16; ++i) s += " 1";
    s += "\n";
    // Here a -> b is b in every row, so the least c with a <= b -> c is a itself. An o table
    // therefore exists and is printed to the right, which is why row f is followed by a second f.
    for (int i = 0; i < 256; ++i) s.append(" ").append(std::to_string(i % 16));
    s += "\n -1 -1 -1 -1\n";
    std::string out = select_string(s, True, 1);
    EXPECT_NE(out.find("      -> | 0 1 2 3 4 5 6 7 8 9 a b c d e f   "), std::string::npos);
    EXPECT_NE(out.find("\n     ----+--------------------------------   "), std::string::npos);
    EXPECT_NE(out.find("\n       f | 0 1 2 3 4 5 6 7 8 9 a b c d e f              f | "),
              std::string::npos);
}

} // namespace

namespace {

std::string file_text(FILE* f) {
    // A stream that was written to must be repositioned before it is read. The file is closed at
    // the end, so the caller may not use it again.
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// Prints the matrices of each stream through a printer of its own, the
// streams' matrices taken in turn when `interleave` is set, one stream after
// the other when not. Returns what each printer wrote.
std::vector<std::string> print_through_own_printers(const std::vector<std::string>& streams,
                                                    PrintMode mode, bool interleave) {
    std::vector<std::vector<Matrix>> ms;
    for (const std::string& s : streams) ms.push_back(read_all(s));
    // Held by pointer, so that no Printer moves when the vector grows.
    std::vector<std::unique_ptr<Printer>> printers;
    std::vector<FILE*> files;
    for (std::size_t k = 0; k < streams.size(); ++k) {
        printers.push_back(std::make_unique<Printer>());
        files.push_back(std::tmpfile());
        printers.back()->fd = fileno(files.back());
    }
    auto print = [&](std::size_t k, std::size_t i) {
        Matrix& m = ms[k][i];
        // Counted within its own stream, from 1, so that taking turns does not change the total.
        m.totwritten = static_cast<long long>(i) + 1;
        printmat(*printers[k], m, mode, 1, files[k]);
    };
    std::size_t most = 0;
    for (const auto& one : ms) most = std::max(most, one.size());
    if (interleave) {
        for (std::size_t i = 0; i < most; ++i)
            for (std::size_t k = 0; k < ms.size(); ++k)
                if (i < ms[k].size()) print(k, i);
    } else {
        for (std::size_t k = 0; k < ms.size(); ++k)
            for (std::size_t i = 0; i < ms[k].size(); ++i) print(k, i);
    }
    std::vector<std::string> out;
    for (std::size_t k = 0; k < ms.size(); ++k) {
        // The trailer closes the open levels; without it the reader would report that the input
        // ends too early. It must come before the flush, and the flush before file_text closes the
        // file under the printer.
        if (mode == PrintMode::stream) write_trailer(*printers[k], ms[k].back(), mode);
        flush_printer(*printers[k]);
        out.push_back(file_text(files[k]));
    }
    return out;
}

} // namespace

// Each printer keeps its own counters and buffer: two streams printed in
// turn through two printers come out as each does alone, and the stream
// mode's output reads back as the stream it came from.
TEST(Printer, TwoPrintersInOneProcessKeepTheirOwnState) {
    const std::vector<std::string> streams = {EXAMPLE1, EXAMPLE2};
    for (PrintMode mode : {PrintMode::plain, PrintMode::stream}) {
        const auto alone = print_through_own_printers(streams, mode, false);
        const auto together = print_through_own_printers(streams, mode, true);
        ASSERT_EQ(alone.size(), 2u);
        // Two empty outputs would also compare equal.
        EXPECT_FALSE(alone[0].empty());
        EXPECT_EQ(alone, together) << static_cast<int>(mode);
        if (mode == PrintMode::stream)
            for (std::size_t k = 0; k < streams.size(); ++k) {
                const std::vector<Matrix> back = read_all(together[k]);
                const std::vector<Matrix> first = read_all(streams[k]);
                ASSERT_EQ(back.size(), first.size());
                for (std::size_t i = 0; i < back.size(); ++i)
                    EXPECT_TRUE(same_tables(back[i], first[i])) << k << " " << i;
            }
    }
}
