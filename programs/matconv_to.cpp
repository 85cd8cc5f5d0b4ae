// The writers of matconv --to: UACalc XML, JSON Lines and Graphviz.
#include "matconv.h"

#include "RM_input.h"

#include <string>

namespace {

// Replaces the five characters that XML reserves, so the result fits both element text and
// attribute values. Each input character is looked at once, so the ampersand of an inserted entity
// is not escaped again: a<b becomes a&lt;b.
std::string xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns the text with its surrounding quotes. A quote or backslash gains a backslash in front,
// and every other byte is copied as it is.
std::string json_string(const std::string& text) {
    std::string out(1, '"');
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Leaves op, opTable and intArray open. The caller writes the rows and must then call ua_op_end,
// or the document is unbalanced. The name is escaped here, so callers pass it raw.
void ua_op(FILE* out, const std::string& name, int arity) {
    std::fprintf(out,
                 "        <op>\n          <opSymbol>\n            <opName>%s</opName>\n"
                 "            <arity>%d</arity>\n          </opSymbol>\n          <opTable>\n"
                 "            <intArray>\n",
                 xml(name).c_str(), arity);
}

void ua_op_end(FILE* out) {
    std::fputs("            </intArray>\n          </opTable>\n        </op>\n", out);
}

void ua_unary(FILE* out, const Matrix& m, const std::string& name, const int* t) {
    ua_op(out, name, 1);
    std::fputs("              <row>", out);
    // siz is the highest element, not the count, so the loop includes it. The comma goes before
    // each entry but the first: a table 1, 0, 2 with siz 2 prints 1,0,2.
    for (int x = 0; x <= m.siz; ++x) std::fprintf(out, x ? ",%d" : "%d", t[x]);
    std::fputs("</row>\n", out);
    ua_op_end(out);
}

void ua_binary(FILE* out, const Matrix& m, const std::string& name, const int (*t)[MAXEL]) {
    ua_op(out, name, 2);
    for (int x = 0; x <= m.siz; ++x) {
        // The r attribute holds the first argument and the position within the row is the second,
        // so the entry for (1,0) comes first in the row marked [1].
        std::fprintf(out, "              <row r=\"[%d]\">", x);
        for (int y = 0; y <= m.siz; ++y) std::fprintf(out, y ? ",%d" : "%d", t[x][y]);
        std::fputs("</row>\n", out);
    }
    ua_op_end(out);
}

// With elements_only, an entry that is not an element of the matrix is written as null, so a
// missing bound cannot be mistaken for a value. Without it the numbers go out as stored.
void json_row(FILE* out, const Matrix& m, const int* r, bool elements_only) {
    std::fputc('[', out);
    for (int x = 0; x <= m.siz; ++x) {
        if (x) std::fputc(',', out);
        if (elements_only && !is_element(m, r[x]))
            std::fputs("null", out);
        else
            std::fprintf(out, "%d", r[x]);
    }
    std::fputc(']', out);
}

// Writes an array of rows indexed by the first argument, and passes elements_only on to each row.
void json_table(FILE* out, const Matrix& m, const int (*t)[MAXEL], bool elements_only) {
    std::fputc('[', out);
    for (int x = 0; x <= m.siz; ++x) {
        if (x) std::fputc(',', out);
        json_row(out, m, t[x], elements_only);
    }
    std::fputc(']', out);
}

} // namespace

// Decides by the stored bounds: a single join or meet entry that is not an element makes the
// answer false. The order itself is not examined.
bool is_lattice(const Matrix& m) {
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if (!is_element(m, m.join[x][y]) || !is_element(m, m.meet[x][y])) return false;
    return true;
}

void ua_begin(FILE* out) {
    std::fputs("<?xml version=\"1.0\"?>\n<algebraList>\n", out);
}

void ua_end(FILE* out) {
    std::fputs("</algebraList>\n", out);
}

// Writes one algebra element, to be placed between ua_begin and ua_end. What the format has no
// operation for, the designated set and the order, goes into the description as text. Operations
// follow in a fixed order, and those the matrix lacks are left out.
void ua_matrix(const Matrix& m, FILE* out) {
    std::fprintf(out, "<algebra>\n  <basicAlgebra>\n    <algName>m%lld</algName>\n", m.totread);
    std::string desc = "matrix ";
    desc.append(std::to_string(m.totread)).append(" of the stream; designated {");
    bool first = true;
    for (int x = 0; x <= m.siz; ++x)
        if (m.des[x] != 0) {
            if (!first) desc.append(",");
            desc.append(std::to_string(x));
            first = false;
        }
    // Every pair set in ord is listed, including an element with itself: a two-element chain gives
    // (0,0) (0,1) (1,1).
    desc.append("}; order a <= b for (a,b) in");
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if (m.ord[x][y] != 0)
                desc.append(" (")
                    .append(std::to_string(x))
                    .append(",")
                    .append(std::to_string(y))
                    .append(")");
    std::fprintf(out, "    <desc>%s</desc>\n    <cardinality>%d</cardinality>\n    <operations>\n",
                 xml(desc).c_str(), m.siz + 1);
    // The description is escaped as a whole once it is complete, because its "<=" would otherwise
    // break the XML.
    if (has_neg(m)) ua_unary(out, m, "neg", m.neg);
    if (has_box(m)) ua_unary(out, m, "box", m.box);
    ua_binary(out, m, "aro", m.aro);
    if (m.fus_ok) ua_binary(out, m, "fus", m.fus);
    // meet and join are written together or not at all, since an operation table needs an element
    // in every cell.
    if (is_lattice(m)) {
        ua_binary(out, m, "meet", m.meet);
        ua_binary(out, m, "join", m.join);
    }
    for (int c = 0; c < m.ncon; ++c) {
        std::string name = printable(m.conname[c]);
        switch (m.conarity[c]) {
        // A constant has no arguments, so its table is one row with one value.
        case 0:
            ua_op(out, name, 0);
            std::fprintf(out, "              <row>%d</row>\n", m.connull[c]);
            ua_op_end(out);
            break;
        case 1:
            ua_unary(out, m, name, m.conmon[c]);
            break;
        default:
            ua_binary(out, m, name, m.condy[c]);
            break;
        }
    }
    std::fputs("    </operations>\n  </basicAlgebra>\n</algebra>\n", out);
}

// Writes one object on one line, ended by a newline, so each matrix can be read alone. The keys
// number, size, flags and connectives always come first, which lets every later key start with a
// comma without a test.
void json_matrix(const Matrix& m, FILE* out) {
    std::fprintf(out, "{\"number\":%lld,\"size\":%d,\"flags\":[", m.totread, m.siz + 1);
    for (int k = 0; k < 7; ++k) std::fprintf(out, k ? ",%d" : "%d", m.flags[k]);
    std::fputs("],\"connectives\":[", out);
    for (int c = 0; c < m.ncon; ++c)
        std::fprintf(out, "%s{\"name\":%s,\"arity\":%d}", c ? "," : "",
                     json_string(printable(m.conname[c])).c_str(), m.conarity[c]);
    std::fputc(']', out);
    if (has_neg(m)) {
        std::fputs(",\"neg\":", out);
        json_row(out, m, m.neg, false);
    }
    std::fputs(",\"ord\":", out);
    json_table(out, m, m.ord, false);
    std::fputs(",\"des\":", out);
    json_row(out, m, m.des, false);
    std::fputs(",\"aro\":", out);
    json_table(out, m, m.aro, false);
    if (has_box(m)) {
        std::fputs(",\"box\":", out);
        json_row(out, m, m.box, false);
    }
    // The tables stand in the same order as the entries of "connectives", so position c of both
    // describes the same one. The shape follows the arity: a number for 0, a row for 1, a table
    // for 2. Without connectives the key is absent, though "connectives" is still written as an
    // empty list.
    if (m.ncon > 0) {
        std::fputs(",\"con\":[", out);
        for (int c = 0; c < m.ncon; ++c) {
            if (c) std::fputc(',', out);
            if (m.conarity[c] == 0) std::fprintf(out, "%d", m.connull[c]);
            if (m.conarity[c] == 1) json_row(out, m, m.conmon[c], false);
            if (m.conarity[c] == 2) json_table(out, m, m.condy[c], false);
        }
        std::fputc(']', out);
    }
    // join, meet and fus are written with elements_only set, so they may contain null where the
    // tables above show plain numbers.
    std::fputs(",\"join\":", out);
    json_table(out, m, m.join, true);
    std::fputs(",\"meet\":", out);
    json_table(out, m, m.meet, true);
    std::fputs(",\"fus\":", out);
    json_table(out, m, m.fus, true);
    // The fusion table is written whether or not fus_ok holds, so a reader has to consult this
    // flag before relying on it.
    std::fprintf(out, ",\"fus_ok\":%s,", m.fus_ok ? "true" : "false");
    if (is_element(m, m.t_elem))
        std::fprintf(out, "\"t_elem\":%d", m.t_elem);
    else
        std::fputs("\"t_elem\":null", out);
    std::fprintf(out, ",\"t_ok\":%s}\n", m.t_ok ? "true" : "false");
}

// Writes a complete digraph for each matrix, named by its number in the stream. rankdir=BT draws
// edges upwards, so greater elements stand higher.
void dot_matrix(const Matrix& m, FILE* out) {
    std::fprintf(out,
                 "digraph m%lld {\n  label=\"m%lld\";\n  rankdir=BT;\n  node [shape=circle];\n",
                 m.totread, m.totread);
    // The strict order: the diagonal is excluded, otherwise every element would get an edge to
    // itself.
    auto below = [&](int a, int b) { return a != b && m.ord[a][b] != 0; };
    // Every element is declared, so one that is comparable to no other still appears. Designated
    // ones are filled gray.
    for (int x = 0; x <= m.siz; ++x)
        std::fprintf(out, m.des[x] != 0 ? "  %d [style=filled, fillcolor=gray];\n" : "  %d;\n", x);
    // The covering relation: a below b with nothing between them.
    for (int a = 0; a <= m.siz; ++a)
        for (int b = 0; b <= m.siz; ++b) {
            if (!below(a, b)) continue;
            bool covers = true;
            // In a chain 0, 1, 2 the pair (0,2) is dropped because c = 1 lies between, leaving the
            // edges 0 -> 1 and 1 -> 2. The loop stops at the first such c.
            for (int c = 0; c <= m.siz && covers; ++c)
                if (c != a && c != b && below(a, c) && below(c, b)) covers = false;
            if (covers) std::fprintf(out, "  %d -> %d;\n", a, b);
        }
    std::fputs("}\n", out);
}
