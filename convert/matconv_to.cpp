// The writers of matconv --to: UACalc XML, JSON Lines and Graphviz.
#include "convert/matconv.h"

#include "reader/RM_input.h"
#include "record/RM_levels.h"

#include <algorithm>
#include <vector>

#include <string>

namespace {

// The length of the valid UTF-8 sequence at p (at most `left` bytes), or 0:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8_length(const unsigned char* p, std::size_t left) {
    // The high bits of the first byte give the length, and a continuation byte or one from 0xF8 up
    // gives 0. The byte is read before left is looked at, so the caller must have at least one
    // byte.
    unsigned c = p[0];
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || n > left) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    // The first byte gives its payload bits and each further byte adds six. For E2 82 AC: 0x2,
    // then 0x82, then 0x20AC.
    unsigned code = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) code = code << 6 | (p[k] & 0x3Fu);
    // Indexed by length: the smallest code that needs so many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static const unsigned least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
    return n;
}

// A JSON string: valid UTF-8 as it is, control characters as \u00XX, and a
// byte that is not UTF-8 as the lone surrogate \udcXX, which matconv --from
// json reads back as that byte.
std::string json_string(const std::string& text) {
    std::string out(1, '"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        unsigned c = *p;
        std::size_t n = utf8_length(p, left);
        char hex[8];
        if (n > 1) {
            out.append(reinterpret_cast<const char*>(p), n);
        } else if (n == 0) {
            std::snprintf(hex, sizeof hex, "\\udc%02x", c);
            out += hex;
            n = 1;
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
        p += n;
        left -= n;
    }
    out += '"';
    return out;
}

// Leaves the intArray element open: the caller writes the rows and then calls ua_op_end, which
// closes what was opened here. The name is escaped here, so callers pass it raw.
void ua_op(FILE* out, const std::string& name, int arity) {
    std::fprintf(out,
                 "        <op>\n          <opSymbol>\n            <opName>%s</opName>\n"
                 "            <arity>%d</arity>\n          </opSymbol>\n          <opTable>\n"
                 "            <intArray>\n",
                 xml_text(name).c_str(), arity);
}

void ua_op_end(FILE* out) {
    std::fputs("            </intArray>\n          </opTable>\n        </op>\n", out);
}

// One row with the value at each element in order. m.siz is the highest element, not the count, so
// the loops include it: with siz 2 and the values 2, 1, 0 the row is 2,1,0.
void ua_unary(FILE* out, const Matrix& m, const std::string& name, const int* t) {
    ua_op(out, name, 1);
    std::fputs("              <row>", out);
    for (int x = 0; x <= m.siz; ++x) std::fprintf(out, x ? ",%d" : "%d", t[x]);
    std::fputs("</row>\n", out);
    ua_op_end(out);
}

void ua_binary(FILE* out, const Matrix& m, const std::string& name, const int (*t)[MAXEL]) {
    ua_op(out, name, 2);
    for (int x = 0; x <= m.siz; ++x) {
        std::fprintf(out, "              <row r=\"[%d]\">", x);
        for (int y = 0; y <= m.siz; ++y) std::fprintf(out, y ? ",%d" : "%d", t[x][y]);
        std::fputs("</row>\n", out);
    }
    ua_op_end(out);
}

// With elements_only, an entry that is no element, which stands for a missing value, becomes null;
// without it the number is written as stored, as the order and the designated set need, whose
// entries are truth values.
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

void json_table(FILE* out, const Matrix& m, const int (*t)[MAXEL], bool elements_only) {
    std::fputc('[', out);
    for (int x = 0; x <= m.siz; ++x) {
        if (x) std::fputc(',', out);
        json_row(out, m, t[x], elements_only);
    }
    std::fputc(']', out);
}

} // namespace

namespace {

// True when every entry of the table is an element.
bool total(const Matrix& m, const int (*t)[MAXEL]) {
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if (!is_element(m, t[x][y])) return false;
    return true;
}

// The dotted number of the matrix: its number of elements, then the read
// counters of its levels.
std::string dotted_number(const Matrix& m) {
    Matrix& counters = const_cast<Matrix&>(m); // read only
    std::string number = std::to_string(m.siz + 1);
    // Walks down from the size level until no level is left. With siz 3 and two levels below whose
    // counters are 1 and 2, the result is "4.1.2".
    for (int l = level_below(m, L_SIZ); l != L_NONE; l = level_below(m, l))
        number.append(".").append(std::to_string(read_counter(counters, l)));
    return number;
}

} // namespace

void ua_begin(FILE* out) {
    std::fputs("<?xml version=\"1.0\"?>\n<algebraList>\n", out);
}

void ua_end(FILE* out) {
    std::fputs("</algebraList>\n", out);
}

// The operations are exactly those that the suite's congruences, closures
// and homomorphisms take: the negation and necessity when the header has
// them, the implication, the fusion when has_fus is set, meet and join when
// has_lat is set, and the connectives. One with a missing value (a missing
// bound) is left out and named in the description. A connective whose name is
// a built-in operation's or an earlier connective's is written as con<i>.
bool ua_matrix(const Matrix& m, FILE* out) {
    // The algebra is named by m.totread, so the caller must count the matrix before the call for
    // the names to differ.
    std::fprintf(out, "<algebra>\n  <basicAlgebra>\n    <algName>m%lld</algName>\n", m.totread);
    std::string desc = "matrix ";
    desc.append(std::to_string(m.totread))
        .append(" of the stream, number ")
        .append(dotted_number(m))
        .append("; designated {");
    bool first = true;
    for (int x = 0; x <= m.siz; ++x)
        if (m.des[x] != 0) {
            if (!first) desc.append(",");
            desc.append(std::to_string(x));
            first = false;
        }
    desc.append("}; order a <= b for (a,b) in");
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if (m.ord[x][y] != 0)
                desc.append(" (")
                    .append(std::to_string(x))
                    .append(",")
                    .append(std::to_string(y))
                    .append(")");
    // The table is examined only when the header has the operation. One that the header lacks is
    // thus simply absent, and does not count as left out in the result below.
    bool fus = has_fus(m) && total(m, m.fus);
    bool meet = has_lat(m) && total(m, m.meet);
    bool join = has_lat(m) && total(m, m.join);
    std::string left_out;
    if (has_fus(m) && !fus) left_out = "fus";
    if (has_lat(m) && !meet) left_out.append(left_out.empty() ? "" : ", ").append("meet");
    if (has_lat(m) && !join) left_out.append(left_out.empty() ? "" : ", ").append("join");
    if (!left_out.empty()) desc.append("; left out, having missing values: ").append(left_out);
    desc.append("; stream header flags");
    for (int f : m.flags) desc.append(" ").append(std::to_string(f));
    // All six names are reserved whatever the header has, so a connective called "box" is renamed
    // even in a stream without necessity.
    std::vector<std::string> symbols = {"neg", "box", "aro", "fus", "meet", "join"};
    std::vector<std::string> con_symbol;
    for (int c = 0; c < m.ncon; ++c) {
        std::string symbol = m.conname[c];
        auto taken = [&](const std::string& sym) {
            return std::find(symbols.begin(), symbols.end(), sym) != symbols.end();
        };
        if (taken(symbol)) {
            // A second connective (c = 1) called "neg" becomes con1, or con1_ if an earlier one
            // already bears the name con1. The new name joins symbols, so a later connective
            // called con1 is renamed in its turn.
            std::string renamed = "con" + std::to_string(c);
            while (taken(renamed)) renamed += "_";
            desc.append("; connective ")
                .append(std::to_string(c))
                .append(" (")
                .append(symbol)
                .append(") is written as ")
                .append(renamed);
            symbol = renamed;
        }
        symbols.push_back(symbol);
        con_symbol.push_back(symbol);
    }
    // The description comes before the operations in the document, which is why the left-out
    // tables and all the connectives' names are settled before anything below is written. It may
    // quote connective names, hence the escaping.
    std::fprintf(out, "    <desc>%s</desc>\n    <cardinality>%d</cardinality>\n    <operations>\n",
                 xml_text(desc).c_str(), m.siz + 1);
    if (has_neg(m)) ua_unary(out, m, "neg", m.neg);
    if (has_box(m)) ua_unary(out, m, "box", m.box);
    ua_binary(out, m, "aro", m.aro);
    if (fus) ua_binary(out, m, "fus", m.fus);
    if (meet) ua_binary(out, m, "meet", m.meet);
    if (join) ua_binary(out, m, "join", m.join);
    for (int c = 0; c < m.ncon; ++c) {
        const std::string& name = con_symbol[static_cast<std::size_t>(c)];
        switch (m.conarity[c]) {
        case 0:
            // A constant has no arguments, so its table is a single row with a single value.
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
    // False only when an operation the header has was left out; renamed connectives do not matter.
    // The caller gathers this for its message at the end.
    return left_out.empty();
}

void json_matrix(const Matrix& m, FILE* out) {
    // The whole object is written on one line and ended by the newline of the last fprintf, as
    // JSON Lines needs; no newline may be added between. The size is the number of elements, one
    // more than m.siz.
    std::fprintf(out, "{\"number\":%lld,\"size\":%d,\"flags\":[", m.totread, m.siz + 1);
    for (int k = 0; k < NFLAGS; ++k) std::fprintf(out, k ? ",%d" : "%d", m.flags[k]);
    std::fputs("],\"connectives\":[", out);
    for (int c = 0; c < m.ncon; ++c)
        std::fprintf(out, "%s{\"name\":%s,\"arity\":%d}", c ? "," : "",
                     json_string(m.conname[c]).c_str(), m.conarity[c]);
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
    // The entries follow the order of "connectives" above, whose arity tells the shape of each: a
    // number, a row or a table. Without connectives the key is omitted, while "connectives" is
    // still there as an empty array.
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
    // These three are written whatever the header's flags say, and a missing bound shows as null.
    // The operations above are written with their raw numbers.
    std::fputs(",\"join\":", out);
    json_table(out, m, m.join, true);
    std::fputs(",\"meet\":", out);
    json_table(out, m, m.meet, true);
    std::fputs(",\"fus\":", out);
    json_table(out, m, m.fus, true);
    std::fprintf(out, ",\"fus_ok\":%s,", m.fus_ok ? "true" : "false");
    if (is_element(m, m.t_elem))
        std::fprintf(out, "\"t_elem\":%d", m.t_elem);
    else
        std::fputs("\"t_elem\":null", out);
    std::fprintf(out, ",\"t_ok\":%s}\n", m.t_ok ? "true" : "false");
}

// Returns the first law that fails, as a literal phrase that dot_matrix puts into its label, or
// null for a partial order. Reflexivity is tested first and transitivity, the only test over
// triples, last.
const char* order_fault(const Matrix& m) {
    const int n = m.siz + 1;
    for (int x = 0; x < n; ++x)
        if (m.ord[x][x] == 0) return "not reflexive";
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (x != y && m.ord[x][y] != 0 && m.ord[y][x] != 0) return "not antisymmetric";
    // With 0 <= 1 and 1 <= 2 but not 0 <= 2, the triple (0, 1, 2) gives the fault.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z)
                if (m.ord[x][y] != 0 && m.ord[y][z] != 0 && m.ord[x][z] == 0)
                    return "not transitive";
    return nullptr;
}

void dot_matrix(const Matrix& m, FILE* out) {
    // The fault decides two things: the label's wording, and whether the edges are reduced to the
    // covering relation below.
    const char* fault = order_fault(m);
    if (fault == nullptr)
        std::fprintf(out, "digraph m%lld {\n  label=\"m%lld\";\n", m.totread, m.totread);
    else
        std::fprintf(out,
                     "digraph m%lld {\n  label=\"m%lld: the order is %s, so no partial order; "
                     "every pair of it is drawn\";\n",
                     m.totread, m.totread, fault);
    // Edges go from the smaller element to the larger, and BT ranks them bottom to top, so larger
    // elements are drawn higher, as in a Hasse diagram.
    std::fputs("  rankdir=BT;\n  node [shape=circle];\n", out);
    // The strict part of the order: the loops of a reflexive relation are never drawn.
    auto below = [&](int a, int b) { return a != b && m.ord[a][b] != 0; };
    for (int x = 0; x <= m.siz; ++x)
        std::fprintf(out, m.des[x] != 0 ? "  %d [style=filled, fillcolor=gray];\n" : "  %d;\n", x);
    // The covering relation: a below b with nothing between them; of a
    // relation that is no partial order, every pair.
    for (int a = 0; a <= m.siz; ++a)
        for (int b = 0; b <= m.siz; ++b) {
            if (!below(a, b)) continue;
            bool covers = true;
            // In the chain 0 < 1 < 2 the pair (0, 2) is dropped because 1 lies between. With a
            // fault the loop does not run and the pair stays. Reducing such a relation could lose
            // information: if 0 and 1 lie below each other and both below 2, each would hide the
            // other's edge to 2.
            for (int c = 0; c <= m.siz && covers && fault == nullptr; ++c)
                if (c != a && c != b && below(a, c) && below(c, b)) covers = false;
            if (covers) std::fprintf(out, "  %d -> %d;\n", a, b);
        }
    std::fputs("}\n", out);
}

// Makes text fit for element content and for quoted attributes alike. Valid multi-byte UTF-8 is
// copied as it is; bytes that are not UTF-8 and control characters, tab and newline included,
// become a backslash escape, since XML 1.0 does not admit most control characters even as
// character references.
std::string xml_text(const std::string& text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        unsigned c = *p;
        std::size_t n = utf8_length(p, left);
        if (n > 1) {
            out.append(reinterpret_cast<const char*>(p), n);
        } else if (n == 0 || c < 0x20 || c == 0x7F) {
            char hex[8];
            // Four characters and the terminating null, so hex is large enough. Like an invalid
            // byte, a control character is consumed singly.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            n = 1;
        } else {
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
            // Doubled so that an escape made above stays distinct from the same characters in the
            // text: the byte 0x07 gives \x07, while a literal \x07 gives \\x07.
            case '\\':
                out += "\\\\";
                break;
            default:
                out += static_cast<char>(c);
            }
        }
        p += n;
        left -= n;
    }
    return out;
}
