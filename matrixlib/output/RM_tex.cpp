// Print mode 3: one LaTeX document, a box per printed level. Every label from
// the input goes through texchar, so that a connective name can neither run a
// LaTeX command nor stop the compilation.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

#include <cstdio>

namespace {

// Declared ahead because tex_cell needs it before its definition further down.
void texchar(int c);

// Opens a brace that tex_levelprint closes after the table. \hugeskip is defined in tex_header, so
// the preamble must already be out.
void box_prefix() {
    std::fputs("\n\n\\hugeskip\\noindent\\parbox[t]{160mm}{", stdout);
}

// The sign goes through texchar, which sets the minus in math mode; a bare '-' would come out as a
// hyphen.
void tex_cell(int style, int value) {
    if (style == '-')
        texchar(value == 0 ? '-' : '+');
    else
        std::fprintf(stdout, " %x ", value);
}

// One centred column per element. The caller has already written the "r|" for the label column,
// which makes siz + 2 columns in all.
void column_spec(const Matrix& m) {
    for (int a = 0; a <= m.siz; ++a) std::fputc('c', stdout);
}

// Completes a heading row whose first cell and ampersand the caller has written. Ampersands go
// only between labels: one after the last would start a column that column_spec did not declare.
void column_labels(const Matrix& m) {
    for (int a = 0; a <= m.siz; ++a) {
        std::fprintf(stdout, " %x ", a);
        if (a < m.siz) std::fputc('&', stdout);
    }
    std::fputs("\\\\\\hline\n", stdout);
}

// Completes a row in the same way, but without the rule. Values 0 and 1 with style 0 give " 0 & 1
// " and the row end.
void cells(const Matrix& m, int style, const int* values) {
    for (int a = 0; a <= m.siz; ++a) {
        tex_cell(style, values[a]);
        std::fputs(a < m.siz ? "&" : "\\\\\n", stdout);
    }
}

} // namespace

// Defines the commands that texchar and box_prefix write, so it must come before any box and only
// once. printmat calls it with the first matrix, and the trailers call it when no matrix was
// written.
void tex_header() {
    std::fputs("\\documentstyle{article}\n"
               "\\oddsidemargin=15mm\n"
               "\\evensidemargin=15mm\n"
               "\\textwidth=160mm\n"
               "\\topmargin=0mm\n"
               "\\textheight=250mm\n"
               "\\begin{document}\n"
               "\n"
               "\\pagestyle{empty}\n"
               "\\newcommand{\\C}{\\rightarrow}\n"
               "\\newcommand{\\N}{\\neg}\n"
               "\\newcommand{\\A}{\\mbox{$\\,${\\footnotesize $\\vee$}$\\,$}}\n"
               "\\newcommand{\\fs}{\\circ}\n"
               "\\newcommand{\\hugeskip}{\\vspace{10mm}}\n"
               "\\setlength{\\tabcolsep}{1.5mm}\n"
               "\n",
               stdout);
}

namespace {

// Maps one character at a time, whatever stands next to it: a "->" would come out as a minus and
// an arrow. That is why the implication table is labelled with just ">". Expects a byte value from
// 0 to 255.
void texchar(int c) {
    switch (c) {
    case '~':
        std::fputs("$\\N$", stdout);
        break;
    case '!':
        std::fputs("$\\Box$", stdout);
        break;
    case '-':
        std::fputs("$-$", stdout);
        break;
    case '<':
        std::fputs("$\\leq$", stdout);
        break;
    case '>':
        std::fputs("$\\C$", stdout);
        break;
    case '?':
        std::fputs("$\\Diamond$", stdout);
        break;
    case 'o':
        std::fputs("$\\fs$", stdout);
        break;
    // A backslash would start a command of the input's choosing; \v would be
    // the caron accent and a lone \^ an error, so these three become symbols.
    case '\\':
        std::fputs("$\\backslash$", stdout);
        break;
    case 'v':
        std::fputs("$\\vee$", stdout);
        break;
    case '^':
        std::fputs("$\\wedge$", stdout);
        break;
    // These have a meaning of their own in LaTeX and print as themselves only after a backslash.
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}':
        std::fputc('\\', stdout);
        std::fputc(c, stdout);
        break;
    default:
        // A control character, DEL or a byte beyond ASCII would stop LaTeX
        // or be read in an encoding of its own: each is shown by its code
        // in angle brackets, a form no printable name character takes.
        if (c < 0x20 || c >= 0x7f)
            std::fprintf(stdout, "$\\langle$%02x$\\rangle$", static_cast<unsigned>(c));
        else
            std::fputc(c, stdout);
        break;
    }
}

} // namespace

// The cast keeps high bytes positive: where char is signed, 0xe9 would otherwise reach texchar as
// -23 and be shown as ffffffe9 instead of e9.
void texstring(const char* s) {
    for (; *s != 0; ++s) texchar(static_cast<unsigned char>(*s));
}

namespace {

// No tabular is needed for a single value; it follows the heading on the same line of the box.
void tex_nullprint(const Matrix&, const char* name, int value) {
    std::fputs(" \\ ", stdout);
    texstring(name);
    std::fprintf(stdout, " = %d", value);
}

// A tabular of two rows, the elements above and their values below. The leading line break ends
// the heading that tex_levelprint has just written.
void tex_monprint(const Matrix& m, const char* label, int style, const int* values) {
    std::fputs("\\\\[3mm]\n\\hspace*{5mm}\\begin{tabular}{r|", stdout);
    column_spec(m);
    std::fputs("}\na &", stdout);
    column_labels(m);
    texstring(label);
    std::fputs("(a) & ", stdout);
    cells(m, style, values);
    std::fputs("\\end{tabular}", stdout);
}

// One tabular with a row for each element i, headed by i in hexadecimal; the cells after it are
// table[i][0] to table[i][siz]. indent is the space to its left in millimetres.
void tex_dymatprint(const Matrix& m, int indent, const char* label, int style,
                    const int (*table)[MAXEL]) {
    std::fprintf(stdout, "\\hspace*{%dmm}\\begin{tabular}{r|", indent);
    column_spec(m);
    std::fputs("}\n", stdout);
    texstring(label);
    std::fputs(" &", stdout);
    column_labels(m);
    for (int i = 0; i <= m.siz; ++i) {
        std::fprintf(stdout, "%x &", i);
        cells(m, style, table[i]);
    }
    std::fputs("\\end{tabular}", stdout);
}

// No line break is written between the two tabulars, so the second stands beside the first with 10
// mm between them. An empty label2 leaves table2 unread, so it may be null.
void tex_dyprint(const Matrix& m, const char* label1, int style1, const int (*table1)[MAXEL],
                 const char* label2, int style2, const int (*table2)[MAXEL]) {
    std::fputs("\\\\[3mm]\n", stdout);
    tex_dymatprint(m, 5, label1, style1, table1);
    if (label2[0] != 0) tex_dymatprint(m, 10, label2, style2, table2);
}

// totwritten already counts the current matrix: it is 1 for the first, which needs no page break,
// and each later size starts a new page.
void tex_sizprint(const Matrix& m) {
    if (m.totwritten > 1) std::fputs("\n\n\\newpage", stdout);
    std::fprintf(stdout, "\\noindent Size: %d", m.siz + 1);
}

// The box of one level below the size.
void tex_levelprint(const Printer& p, const Matrix& m, int level) {
    box_prefix();
    switch (level) {
    case L_NEG:
        std::fputs("Negation table ", stdout);
        level_number(p, m, level, stdout);
        tex_monprint(m, "~", 0, m.neg);
        break;
    case L_ORD:
        std::fputs("Order table ", stdout);
        level_number(p, m, level, stdout);
        // texchar turns the "<" into a less-or-equal sign.
        tex_dyprint(m, "<", '-', m.ord, "", 0, nullptr);
        break;
    case L_DES:
        std::fputs("Choice of truths ", stdout);
        level_number(p, m, level, stdout);
        tex_monprint(m, "True", '-', m.des);
        break;
    case L_ARO:
        std::fputs("Implication ", stdout);
        level_number(p, m, level, stdout);
        // texchar makes the arrow from ">" and the circle from "o". Without fus_ok the empty label
        // leaves out the second table.
        tex_dyprint(m, ">", 0, m.aro, m.fus_ok ? "o" : "", 0, m.fus);
        break;
    case L_BOX:
        std::fputs("Necessity ", stdout);
        level_number(p, m, level, stdout);
        tex_monprint(m, "!", 0, m.box);
        break;
    default: {
        // Connective levels are numbered from L_CON upwards, so the difference is the index into
        // the connective arrays. tex_uprint keeps L_SIZ and L_NONE away from here.
        int k = level - L_CON;
        texstring(m.conname[k]);
        std::fputs(" table ", stdout);
        level_number(p, m, level, stdout);
        switch (m.conarity[k]) {
        case 0:
            tex_nullprint(m, m.conname[k], m.connull[k]);
            break;
        case 1:
            tex_monprint(m, m.conname[k], 0, m.conmon[k]);
            break;
        case 2:
            tex_dyprint(m, m.conname[k], 0, m.condy[k], "", 0, nullptr);
            break;
        default:
            break;
        }
        break;
    }
    }
    // Closes the brace from box_prefix. Every case breaks to this point, even an arity without a
    // table, so the braces stay balanced.
    std::fputc('}', stdout);
}

} // namespace

// The same walk down the levels as pu_print. The size is written outside any box, since its page
// break must not fall inside a \parbox.
void tex_uprint(const Printer& p, const Matrix& m) {
    int level = highest_printed(p, m);
    if (level == L_SIZ) {
        tex_sizprint(m);
        level = level_below(m, level);
    }
    for (; level != L_NONE; level = level_below(m, level)) tex_levelprint(p, m, level);
}

void tex_mystuff(const Matrix& m) {
    std::fprintf(stdout, "\n%s", m.note);
    // The list ends at the first -1 or after NOTEVALS values, so a full array needs no end mark:
    // 4, 7, -1 prints 4 and 7.
    for (int k = 0; k < NOTEVALS && m.note_values[k] != -1; ++k)
        std::fprintf(stdout, " \\ %d", m.note_values[k]);
}
