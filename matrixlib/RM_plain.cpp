// Print mode 1: readable tables, one per printed level, elements in
// lower-case hexadecimal.
#include "RM.h"
#include "RM_output.h"

#include <cstdio>
#include <cstring>

namespace {

// Each level's printer asks this about its own counter before it prints. A 1 marks the first entry
// under its parent, so the parent's table has to come first; singlematrix equal to 1 forces the
// whole chain of parents.
bool climbs(int counter) {
    return counter == 1 || singlematrix == 1;
}

// Style '-' shows a two-valued table, with + for any nonzero entry; other styles print the value
// in hexadecimal. A one-digit cell takes two columns, matching column_labels and the "--" units of
// the rules.
void cell(int style, int value, FILE* stream) {
    if (style == '-')
        std::fputs(value == 0 ? " -" : " +", stream);
    else
        std::fprintf(stream, " %x", value);
}

void repeat(const char* s, int times, FILE* stream) {
    for (int k = 0; k < times; ++k) std::fputs(s, stream);
}

void column_labels(const Matrix& m, FILE* stream) {
    for (int a = 0; a <= m.siz; ++a) std::fprintf(stream, " %x", a);
}

// Columns a label takes on a terminal: a backspace moves back one.
int label_width(const char* label) {
    // For "_\b<" the sum is 1 - 1 + 1 = 1, while strlen would give 3 and make the rule too long.
    int w = 0;
    for (const char* p = label; *p != 0; ++p) w += *p == '\b' ? -1 : 1;
    return w;
}

} // namespace

// Heading, rule and value row must put their bar in the same column. A label longer than one
// character is followed by "(a)" instead of "a", and the two parentheses are why the heading and
// the rule get two more columns: the bar is in column 9 for "~" and 14 for "True".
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

void dyprint(const Matrix& m, const char* label1, int style1, const int (*table1)[MAXEL],
             const char* label2, int style2, const int (*table2)[MAXEL], FILE* stream) {
    int w = label_width(label1);
    int n = m.siz + 1;
    // An empty label2 means there is no second table; table2 is then not read and may be null.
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
        // The loop fills 14 columns and "--+" three more, matching the 17 of "%15s |" and "%15x
        // |". For the label "o" that is 13 blanks and one dash before "--+".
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

void nullprint(const Matrix&, const char* name, int value, FILE* stream) {
    std::fprintf(stream, "   %s = %d\n", name, value);
}

void psizprint(const Matrix& m, FILE* stream) {
    // siz is the highest element, counted from 0, so the size is one more.
    std::fprintf(stream, "\n\n\n Size: %d\n", m.siz + 1);
}

void pnegprint(const Matrix& m, FILE* stream) {
    if (climbs(pnegno)) psizprint(m, stream);
    std::fputs("\n\n\n Negation table ", stream);
    neg_number(m, stream);
    monprint(m, "~", 0, m.neg, stream);
}

void pordprint(const Matrix& m, FILE* stream) {
    // Negation is an optional level; without it the parent of an order is the size.
    if (climbs(pordno)) {
        if (has_neg(m))
            pnegprint(m, stream);
        else
            psizprint(m, stream);
    }
    std::fputs("\n\n\n Order table ", stream);
    ord_number(m, stream);
    dyprint(m, "_\b<", '-', m.ord, "", 0, nullptr, stream);
}

void pdesprint(const Matrix& m, FILE* stream) {
    // Climbing before printing the own heading makes the outermost changed level appear first.
    if (climbs(pdesno)) pordprint(m, stream);
    std::fputs("\n\n\n Choice of truths ", stream);
    des_number(m, stream);
    monprint(m, "True", '-', m.des, stream);
}

void pC_print(const Matrix& m, FILE* stream) {
    if (climbs(pmatno)) pdesprint(m, stream);
    std::fputs("\n\n Implication ", stream);
    C_number(m, stream);
    // Fusion stands beside the implication only when fus_ok is set; otherwise the empty label
    // suppresses it.
    dyprint(m, "->", 0, m.aro, m.fus_ok ? "o" : "", 0, m.fus, stream);
}

void pbox_print(const Matrix& m, FILE* stream) {
    if (climbs(pboxno)) pC_print(m, stream);
    std::fputs("\n\n Necessity ", stream);
    box_number(m, stream);
    monprint(m, "!", 0, m.box, stream);
}

// Connective k has k - 1 as its parent, and below 0 the climb passes to the necessity or
// implication level. With singlematrix off and counters 2 and 1 for connectives 0 and 1, a call
// with k = 1 prints connective 0, then 1, and climbs no further.
void pu_print(const Matrix& m, int k, FILE* stream) {
    if (k < 0) {
        if (has_box(m))
            pbox_print(m, stream);
        else
            pC_print(m, stream);
        return;
    }
    if (climbs(pmatplus[k])) pu_print(m, k - 1, stream);
    std::fprintf(stream, "\n\n %s table ", m.conname[k]);
    u_number(m, k, stream);
    switch (m.conarity[k]) {
    case 0:
        nullprint(m, m.conname[k], m.connull[k], stream);
        break;
    case 1:
        monprint(m, m.conname[k], 0, m.conmon[k], stream);
        break;
    case 2:
        dyprint(m, m.conname[k], 0, m.condy[k], "", 0, nullptr, stream);
        break;
    default:
        break;
    }
}
