/*
 * Checks the LaTeX output at two levels: texstring on short strings, and whole documents made by
 * running the selection driver in mode 3. The document tests look for fragments, not the full
 * text.
 */
#include "output/RM_output.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

std::string tex_of(const char* s) {
    return capture_stdout([&] { texstring(s); });
}

// The mapping goes character by character, without regard to words: in vee only the v becomes a
// symbol, and the two letters after it stay.
TEST(Tex, CharacterMapping) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"~", "$\\N$"}, Case{"!", "$\\Box$"}, Case{"-", "$-$"}, Case{"<", "$\\leq$"},
          Case{">", "$\\C$"}, Case{"?", "$\\Diamond$"}, Case{"o", "$\\fs$"}, Case{"#", "\\#"},
          Case{"$", "\\$"}, Case{"%", "\\%"}, Case{"&", "\\&"}, Case{"_", "\\_"}, Case{"{", "\\{"},
          Case{"}", "\\}"},
          // mended: these three would break or hijack the document
          Case{"\\", "$\\backslash$"}, Case{"v", "$\\vee$"}, Case{"^", "$\\wedge$"},
          Case{"vee", "$\\vee$ee"}, Case{"a^b", "a$\\wedge$b"},
          Case{"\\input{x}", "$\\backslash$input\\{x\\}"}, Case{"sq", "sq"}, Case{"+", "+"}}) {
        EXPECT_EQ(tex_of(c.in), c.out) << c.in;
    }
}

// Accepts each matrix and attaches a label with one value, which the page must show as the text
// followed by 1.
int labelled(Matrix& m) {
    std::snprintf(m.note, sizeof m.note, "Generator: ");
    m.note_values[0] = 1;
    return 1;
}

// One matrix of size entry 1 with t = 1, then one of size entry 2 with t = 0. The output counts
// elements, so they appear as sizes 2 and 3.
const std::string TWO_SIZES = " 0 0 0 0 0 0 0\n 1 0 t\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 1\n"
                              " -1 -1 -1 -1 2\n 1 1 1 0 1 1 0 0 1\n 0 0 1\n 2 2 2 2 2 2 2 2 2\n 0\n"
                              " -1 -1 -1 -1 -1\n";

TEST(Tex, NullaryConnectiveLabelAndNewPage) {
    std::string out = select_string(TWO_SIZES, labelled, 3);
    EXPECT_NE(out.find("\n\n\\hugeskip\\noindent\\parbox[t]{160mm}{t table 2.1.1.1.1 \\ t = 1}"
                       "\nGenerator:  \\ 1"),
              std::string::npos);
    EXPECT_NE(out.find("\n\n\\newpage\\noindent Size: 3"), std::string::npos);
    // The page break comes only between sizes; before the first it would leave an empty page.
    EXPECT_EQ(out.find("\\newpage\\noindent Size: 2"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 17), "\n\n\\end{document}\n");
}

TEST(Tex, SixteenColumns) {
    std::string s = " 0 0 0 0 0 0 0\n 0\n 15\n";
    // Entry i lies in row i / 16 and column i % 16, so the order is a chain: 1 wherever the row is
    // not above the column in number.
    for (int i = 0; i < 256; ++i) s += (i / 16 <= i % 16) ? " 1" : " 0";
    s += "\n";
    for (int i = 0; i < 16; ++i) s += " 1";
    s += "\n";
    for (int i = 0; i < 256; ++i) s += " 0";
    s += "\n -1 -1 -1 -1\n";
    std::string out = select_string(s, True, 3);
    // Elements from 10 on must be headed a to f, one character each.
    EXPECT_NE(
        out.find("\\begin{tabular}{r|cccccccccccccccc}\n$\\C$ & 0 & 1 & 2 & 3 & 4 & 5 & 6 & 7 "
                 "& 8 & 9 & a & b & c & d & e & f \\\\\\hline\n"),
        std::string::npos);
}

} // namespace
