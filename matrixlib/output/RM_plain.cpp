// Print mode 1: readable tables, one per printed level, elements in
// lower-case hexadecimal.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Style '-' shows a two-valued entry, zero as a minus and anything else as a plus; any other style
// prints the value itself. Both forms fill two columns while the value is below 16, so 10 prints
// as " a", and the rulers count on that with two dashes per element.
void cell(int style, int value, FILE* stream) {
    if (style == '-')
        std::fputs(value == 0 ? " -" : " +", stream);
    else
        std::fprintf(stream, " %x", value);
}

// Zero or negative times writes nothing.
void repeat(const char* s, int times, FILE* stream) {
    for (int k = 0; k < times; ++k) std::fputs(s, stream);
}

// Elements run from 0 to m.siz inclusive, so siz 3 gives four columns, in step with cell.
void column_labels(const Matrix& m, FILE* stream) {
    for (int a = 0; a <= m.siz; ++a) std::fprintf(stream, " %x", a);
}

// Columns a label takes on a terminal: a backspace moves back one.
int label_width(const char* label) {
    int w = 0;
    // For "_\b<" the sum is 1 - 1 + 1 = 1, where strlen would give 3 and push the frame out of
    // line.
    for (const char* p = label; *p != 0; ++p) w += *p == '\b' ? -1 : 1;
    return w;
}

// A table with a single row of values. A label of one character is written as "~a", a longer one
// as "True(a)", so the heading and the ruler each get two extra columns for the parentheses. With
// "True" the bar then stands after 5 + 4 + 3 + 1 = 13 columns in both text lines, and the plus of
// the ruler falls beneath it.
void monprint(const Matrix& m, const char* label, int style, const int* values, FILE* stream) {
    int l = static_cast<int>(std::strlen(label));
    std::fputs("\n\n     ", stream);
    repeat(" ", l, stream);
    if (l > 1) std::fputs("  ", stream);
    std::fputs("a |", stream);
    column_labels(m, stream);
    std::fputs("\n     ", stream);
    repeat("-", l, stream);
    if (l > 1) std::fputs("--", stream);
    std::fputs("--+", stream);
    repeat("--", m.siz + 1, stream);
    std::fputs("\n     ", stream);
    std::fprintf(stream, l <= 1 ? "%sa |" : "%s(a) |", label);
    for (int a = 0; a <= m.siz; ++a) cell(style, values[a], stream);
    std::fputc('\n', stream);
}

// Row i, column j shows table[i][j]. A non-empty label2 puts a second table to the right of the
// first, printed row by row along with it; with an empty label2 the second table is never read and
// may be null.
void dyprint(const Matrix& m, const char* label1, int style1, const int (*table1)[MAXEL],
             const char* label2, int style2, const int (*table2)[MAXEL], FILE* stream) {
    int w = label_width(label1);
    int n = m.siz + 1;
    bool second = label2[0] != 0;
    int l2 = static_cast<int>(std::strlen(label2));
    std::fprintf(stream, "\n\n      %s |", label1);
    column_labels(m, stream);
    if (second) {
        std::fprintf(stream, "%15s |", label2);
        column_labels(m, stream);
    }
    std::fputs("\n     ", stream);
    if (w > 1) repeat("-", w - 1, stream);
    std::fputs("---+", stream);
    repeat("--", n, stream);
    if (second) {
        // Fourteen positions, dashed only under the label, then two more dashes: with "o" that is
        // 13 blanks and one dash. Together they make the 16 columns that "%15s " takes in the
        // heading.
        for (int k = 14; k >= 1; --k) std::fputc(k > l2 ? ' ' : '-', stream);
        std::fputs("--+", stream);
        repeat("--", n, stream);
    }
    for (int i = 0; i <= m.siz; ++i) {
        std::fputs("\n      ", stream);
        if (w > 1) repeat(" ", w - 1, stream);
        std::fprintf(stream, "%x |", i);
        for (int j = 0; j <= m.siz; ++j) cell(style1, table1[i][j], stream);
        if (second) {
            std::fprintf(stream, "%15x |", i);
            for (int j = 0; j <= m.siz; ++j) cell(style2, table2[i][j], stream);
        }
    }
    std::fputc('\n', stream);
}

// The value is decimal here, while table cells are hexadecimal: 10 prints as "10", not "a".
void nullprint(const Matrix&, const char* name, int value, FILE* stream) {
    std::fprintf(stream, "   %s = %d\n", name, value);
}

// m.siz is the largest element, not the number of elements, hence the added one: siz 3 prints as
// size 4.
void psizprint(const Matrix& m, FILE* stream) {
    std::fprintf(stream, "\n\n\n Size: %d\n", m.siz + 1);
}

// The table of one level below the size, with its heading and number.
void plevelprint(const Printer& p, const Matrix& m, int level, FILE* stream) {
    switch (level) {
    case L_NEG:
        std::fputs("\n\n\n Negation table ", stream);
        level_number(p, m, level, stream);
        monprint(m, "~", 0, m.neg, stream);
        break;
    case L_ORD:
        std::fputs("\n\n\n Order table ", stream);
        level_number(p, m, level, stream);
        // The backspace makes a terminal strike the two characters over each other in one column.
        // The empty second label keeps dyprint away from the null table.
        dyprint(m, "_\b<", '-', m.ord, "", 0, nullptr, stream);
        break;
    case L_DES:
        std::fputs("\n\n\n Choice of truths ", stream);
        level_number(p, m, level, stream);
        monprint(m, "True", '-', m.des, stream);
        break;
    case L_ARO:
        std::fputs("\n\n Implication ", stream);
        level_number(p, m, level, stream);
        // The fus table is printed beside the implication only when fus_ok is set; otherwise the
        // empty label suppresses it.
        dyprint(m, "->", 0, m.aro, m.fus_ok ? "o" : "", 0, m.fus, stream);
        break;
    case L_BOX:
        std::fputs("\n\n Necessity ", stream);
        level_number(p, m, level, stream);
        monprint(m, "!", 0, m.box, stream);
        break;
    default: {
        // Any level without a case of its own counts as a connective, so L_CON + 2 gives k = 2.
        // L_SIZ and L_NONE must not arrive here; pu_print handles both before the call.
        int k = level - L_CON;
        // A name from the input reaches a terminal here: only printable bytes.
        const std::string shown = printable(m.conname[k]);
        // The pointer refers to the buffer of shown, which therefore has to live until the tables
        // below are printed.
        const char* name = shown.c_str();
        std::fprintf(stream, "\n\n %s table ", name);
        level_number(p, m, level, stream);
        switch (m.conarity[k]) {
        case 0:
            nullprint(m, name, m.connull[k], stream);
            break;
        case 1:
            monprint(m, name, 0, m.conmon[k], stream);
            break;
        case 2:
            dyprint(m, name, 0, m.condy[k], "", 0, nullptr, stream);
            break;
        default:
            break;
        }
        break;
    }
    }
}

} // namespace

// Starts at the highest level due for printing and walks down until L_NONE. The size is taken
// first because plevelprint has no case for it.
void pu_print(const Printer& p, const Matrix& m, FILE* stream) {
    int level = highest_printed(p, m);
    if (level == L_SIZ) {
        psizprint(m, stream);
        level = level_below(m, level);
    }
    for (; level != L_NONE; level = level_below(m, level)) plevelprint(p, m, level, stream);
}
