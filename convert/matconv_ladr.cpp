// The interpretation format of the LADR model finders, both ways:
//
//   interpretation( 2, [number = 1, seconds = 0], [
//       function(neg(_), [1, 0]),
//       function(aro(_,_), [1, 1, 0, 1]),
//       relation(le(_,_), [1, 1, 0, 1]),
//       relation(des(_), [0, 1])]).
//
// A table lists its values row by row; a constant is function(c, [v]).
// "%" starts a comment that runs to the end of the line.
#include "convert/matconv_ladr.h"

#include "convert/matconv_foreign.h"

#include "record/RM_levels.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// A name the interpretation format reads back as one symbol.
bool ladr_symbol(const char* name) {
    if (name[0] == 0 || std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
    for (const char* c = name; *c != 0; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0 && *c != '_') return false;
    return true;
}

void values(FILE* out, const int* v, int count) {
    std::fputc('[', out);
    for (int k = 0; k < count; ++k) std::fprintf(out, k ? ",%d" : "%d", v[k]);
    std::fputc(']', out);
}

void table(FILE* out, const char* kind, const std::string& name, const int (*t)[MAXEL], int n,
           bool last) {
    std::fprintf(out, "    %s(%s(_,_), [", kind, name.c_str());
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) std::fprintf(out, x + y ? ",%d" : "%d", t[x][y]);
    std::fputs(last ? "])\n" : "]),\n", out);
}

} // namespace

void ladr_matrix(const Matrix& m, FILE* out) {
    const int n = m.siz + 1;
    std::fprintf(out, "%% matrix %lld of the stream; stream header flags", m.totread);
    for (int f : m.flags) std::fprintf(out, " %d", f);
    std::fputc('\n', out);
    // A connective whose name the format cannot read, or that is a built-in
    // name, is written as con<i>, and the comment says so.
    std::vector<std::string> names;
    auto builtin = [](const std::string& name) {
        return name == "aro" || name == "neg" || name == "box" || name == "fus" || name == "meet" ||
               name == "join" || name == "le" || name == "des";
    };
    // A new name must be no other connective's name in the stream either,
    // or the reader could not tell the two apart.
    auto taken = [&](const std::string& name) {
        if (builtin(name)) return true;
        for (const std::string& before : names)
            if (before == name) return true;
        for (int k = 0; k < m.ncon; ++k)
            if (name == m.conname[k]) return true;
        return false;
    };
    for (int c = 0; c < m.ncon; ++c) {
        std::string name = m.conname[c];
        bool clash = !ladr_symbol(m.conname[c]) || builtin(name);
        for (const std::string& before : names) clash = clash || before == name;
        if (clash) {
            std::string renamed = "con" + std::to_string(c);
            while (taken(renamed)) renamed += "_";
            std::fprintf(out, "%% connective %d (%s) is written as %s\n", c,
                         printable(name).c_str(), renamed.c_str());
            name = renamed;
        }
        names.push_back(name);
    }
    std::fprintf(out, "interpretation( %d, [number = %lld, seconds = 0], [\n", n, m.totread);
    if (has_neg(m)) {
        std::fputs("    function(neg(_), ", out);
        values(out, m.neg, n);
        std::fputs("),\n", out);
    }
    if (has_box(m)) {
        std::fputs("    function(box(_), ", out);
        values(out, m.box, n);
        std::fputs("),\n", out);
    }
    table(out, "function", "aro", m.aro, n, false);
    // The derived operations the suite reads, where every value is an
    // element, as --to ua writes them; a reader derives them again.
    auto total = [&](const int(*t)[MAXEL]) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (!is_element(m, t[x][y])) return false;
        return true;
    };
    if (has_fus(m) && total(m.fus)) table(out, "function", "fus", m.fus, n, false);
    if (has_lat(m) && total(m.meet)) table(out, "function", "meet", m.meet, n, false);
    if (has_lat(m) && total(m.join)) table(out, "function", "join", m.join, n, false);
    for (int c = 0; c < m.ncon; ++c) {
        const std::string& name = names[static_cast<std::size_t>(c)];
        if (m.conarity[c] == 0)
            std::fprintf(out, "    function(%s, [%d]),\n", name.c_str(), m.connull[c]);
        if (m.conarity[c] == 1) {
            std::fprintf(out, "    function(%s(_), ", name.c_str());
            values(out, m.conmon[c], n);
            std::fputs("),\n", out);
        }
        if (m.conarity[c] == 2) table(out, "function", name, m.condy[c], n, false);
    }
    int ord[MAXEL][MAXEL];
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) ord[x][y] = m.ord[x][y] != 0 ? 1 : 0;
    table(out, "relation", "le", ord, n, false);
    int des[MAXEL];
    for (int x = 0; x < n; ++x) des[x] = m.des[x] != 0 ? 1 : 0;
    std::fputs("    relation(des(_), ", out);
    values(out, des, n);
    std::fputs(")\n]).\n\n", out);
}

namespace {

// A scanner over one interpretation's text, comments taken out.
struct Scanner {
    const std::string& text;
    std::size_t at = 0;

    void skip() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    }
    bool take(char c) {
        skip();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool word(std::string& w) {
        skip();
        w.clear();
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 ||
                                    text[at] == '_' || text[at] == '$'))
            w += text[at++];
        return !w.empty();
    }
    // A symbol: a word, or a run of the format's operator characters.
    bool symbol(std::string& s) {
        if (word(s)) return true;
        while (at < text.size() && std::strchr("+-*/\\^<>=`~?@&|!#';:", text[at]) != nullptr &&
               text[at] != 0)
            s += text[at++];
        return !s.empty();
    }
    bool number(int& v) {
        skip();
        std::size_t begin = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - begin < 9) ++at;
        if (at == begin) return false;
        v = std::stoi(text.substr(begin, at - begin));
        return true;
    }
    // Skips a bracketed list, nested ones inside.
    bool skip_list() {
        if (!take('[')) return false;
        int depth = 1;
        while (at < text.size() && depth > 0) {
            if (text[at] == '[') ++depth;
            if (text[at] == ']') --depth;
            ++at;
        }
        return depth == 0;
    }
};

} // namespace

std::string parse_interpretation(const std::string& text, ForeignAlgebra& a) {
    Scanner s{text};
    std::string w;
    if (!s.word(w) || w != "interpretation" || !s.take('(')) return "not an interpretation(...)";
    if (!s.number(a.size) || !s.take(',')) return "interpretation( wants the size first";
    if (a.size < 2 || a.size > MAXEL)
        return "size " + std::to_string(a.size) + ": a matrix has 2 to 16 elements";
    if (!s.skip_list() || !s.take(',') || !s.take('['))
        return "interpretation( wants SIZE, [attributes], [tables]";
    if (s.take(']')) return {};
    do {
        std::string kind;
        if (!s.word(kind) || (kind != "function" && kind != "relation") || !s.take('('))
            return "a table is function(...) or relation(...)";
        ForeignTable t;
        if (!s.symbol(t.name)) return "a " + kind + " without a name";
        if (s.take('(')) {
            do {
                if (!s.take('_')) return printable(t.name) + ": its arguments are written _";
                ++t.arity;
            } while (s.take(','));
            if (!s.take(')')) return printable(t.name) + ": ) missing after its arguments";
        }
        if (t.arity > 2)
            return printable(t.name) + " has arity " + std::to_string(t.arity) +
                   ": a matrix holds tables of arity 0, 1 or 2";
        if (!s.take(',') || !s.take('[')) return printable(t.name) + ": [values] missing";
        int v = 0;
        if (!s.take(']')) {
            do {
                if (!s.number(v)) return printable(t.name) + ": its values are numbers";
                t.values.push_back(v);
            } while (s.take(','));
            if (!s.take(']')) return printable(t.name) + ": ] missing after its values";
        }
        if (!s.take(')')) return printable(t.name) + ": ) missing after its values";
        (kind == "function" ? a.operations : a.relations).push_back(std::move(t));
    } while (s.take(','));
    if (!s.take(']') || !s.take(')') || !s.take('.')) return "]). missing at the end";
    return {};
}

void stream_from_ladr(FILE* in) {
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    AlgebraStream stream;
    ForeignAlgebra flags; // the flags a comment carried for the next interpretation
    std::string text;     // the interpretation being read, comments taken out
    long line = 0, begun = 0;
    long long number = 0;
    std::string row;
    for (;;) {
        // One line, byte by byte: a NUL is a fault, and a line without end
        // (/dev/zero) stops at once or at its bound.
        row.clear();
        int byte;
        while ((byte = getc_unlocked(in)) != EOF && byte != '\n') {
            if (byte == 0) foreign_fault(stream, line + 1, "a NUL byte");
            if (row.size() >= (std::size_t{1} << 24))
                foreign_fault(stream, line + 1, "a line longer than 16 MiB");
            row += static_cast<char>(byte);
        }
        if (std::ferror(in))
            foreign_fault(stream, line + 1, std::string("cannot read: ") + std::strerror(errno));
        if (byte == EOF && row.empty()) break;
        ++line;
        std::size_t comment = row.find('%');
        if (comment != std::string::npos) {
            carried_header(row.substr(comment), flags);
            row.erase(comment);
        }
        if (text.empty()) {
            std::size_t start = row.find("interpretation");
            // Lines between interpretations (a model finder's other output)
            // are passed over.
            if (start == std::string::npos) continue;
            row.erase(0, start);
            begun = line;
        }
        text += row;
        text += '\n';
        // An interpretation ends at "])." after its last table.
        std::size_t end = text.find("]).");
        if (end == std::string::npos) {
            if (text.size() > (1u << 24))
                foreign_fault(stream, begun, "an interpretation too long");
            continue;
        }
        std::string rest = text.substr(end + 3);
        text.erase(end + 3);
        ++number;
        ForeignAlgebra a;
        a.has_flags = flags.has_flags;
        std::memcpy(a.flags, flags.flags, sizeof a.flags);
        a.renamed.swap(flags.renamed);
        flags = ForeignAlgebra{};
        std::string error = parse_interpretation(text, a);
        if (error.empty()) error = add_algebra(stream, a);
        if (!error.empty())
            foreign_fault(stream, begun, "interpretation " + std::to_string(number) + ": " + error);
        text.clear();
        if (rest.find("interpretation") != std::string::npos)
            foreign_fault(stream, line, "one interpretation to a line at most");
    }
    if (!text.empty()) foreign_fault(stream, begun, "the input ends inside an interpretation");
    if (stream.count == 0) no_algebra("an interpretation(...)");
    end_algebras(stream);
}
