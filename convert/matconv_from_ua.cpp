// matconv --from ua: UACalc's XML algebra files into a matrix stream, one
// <algebra> at a time, so that memory does not grow with the file.
#include "convert/matconv_from_ua.h"

#include "convert/matconv_foreign.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The -1 for a byte that is no hex digit is what lets decoded() test a \xHH escape before it
// computes with the digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of an XML element's content with the five entities and
// character references decoded, and the escapes matconv --to ua writes for
// bytes XML cannot hold (\xHH, and \\ for the backslash).
std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The doubled backslash is tested before \xHH, so that an escaped backslash followed by
        // x41 yields the four characters \x41 and not the letter A.
        if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == '\\') {
            out += '\\';
            ++k;
            continue;
        }
        // The length test comes first, so an escape cut short at the end of the text stays as it
        // is. For \x41 the digits give 4 * 16 + 1 = 65, the letter A; k then moves by 3 and the
        // loop's own step passes the fourth character.
        if (text[k] == '\\' && k + 3 < text.size() && text[k + 1] == 'x' &&
            hex_digit(text[k + 2]) >= 0 && hex_digit(text[k + 3]) >= 0) {
            out += static_cast<char>(hex_digit(text[k + 2]) * 16 + hex_digit(text[k + 3]));
            k += 3;
            continue;
        }
        if (text[k] != '&') {
            out += text[k];
            continue;
        }
        std::size_t end = text.find(';', k);
        if (end == std::string::npos) {
            out += text[k];
            continue;
        }
        std::string name = text.substr(k + 1, end - k - 1);
        long code = -1;
        if (name == "lt") code = '<';
        if (name == "gt") code = '>';
        if (name == "amp") code = '&';
        if (name == "quot") code = '"';
        if (name == "apos") code = '\'';
        if (name.size() > 1 && name[0] == '#')
            code = name[1] == 'x' ? std::strtol(name.c_str() + 2, nullptr, 16)
                                  : std::strtol(name.c_str() + 1, nullptr, 10);
        // An unknown entity leaves code at -1. Only the & is copied then, and the characters after
        // it are read again as ordinary text, so the entity comes out as it was written.
        if (code < 0) {
            out += text[k];
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes of UTF-8: the upper bits of the code go into the first and the low six
            // into the second. Code 0xe9 becomes 0xc3 0xa9.
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | ((code >> 12) & 0x0f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
        // k is left on the semicolon, which the loop's step then passes.
        k = end;
    }
    return out;
}

// The next element <tag ...>content</tag> in text[from, to): its content's
// bounds, and where it ends; false when there is none.
bool element(const std::string& text, std::size_t from, std::size_t to, const char* tag,
             std::size_t& begin, std::size_t& end, std::size_t& after) {
    const std::string open = std::string("<") + tag, close = std::string("</") + tag + ">";
    for (std::size_t at = text.find(open, from); at != std::string::npos && at < to;
         at = text.find(open, at + 1)) {
        // The character after the name must end it, or a search for "op" would stop at <opName>.
        // If the text ends right after the name, the index equals size() and reads as a NUL, which
        // does not match either.
        const char c = text[at + open.size()];
        if (c != '>' && c != ' ' && c != '\t' && c != '\n' && c != '\r') continue;
        std::size_t gt = text.find('>', at);
        if (gt == std::string::npos || gt >= to) return false;
        // The first closing tag ends the element; nesting of the same tag is not counted. The
        // false returned for a missing closing tag is also how stream_from_ua learns that an
        // algebra needs more input.
        std::size_t stop = text.find(close, gt);
        if (stop == std::string::npos || stop >= to) return false;
        begin = gt + 1;
        end = stop;
        after = stop + close.size();
        return true;
    }
    return false;
}

constexpr std::size_t MAX_ALGEBRA = std::size_t{1} << 24;

// Where the first tag <tag> or <tag ...> from `from` opens, or npos.
std::size_t opening(const std::string& text, std::size_t from, const char* tag) {
    const std::string open = std::string("<") + tag;
    for (std::size_t at = text.find(open, from); at != std::string::npos;
         at = text.find(open, at + 1)) {
        if (at + open.size() >= text.size()) return at; // may yet open one
        const char c = text[at + open.size()];
        if (c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return at;
    }
    return std::string::npos;
}

// Integers separated by commas and blanks; false on anything else.
bool integers(const std::string& text, std::vector<int>& out) {
    // Values are appended to whatever out holds, which is how the rows of one table are joined.
    // Blank text is accepted and adds nothing, so callers that need exactly one number check the
    // size afterwards.
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (*p == 0) return true;
        if (*p != '-' && (*p < '0' || *p > '9')) return false;
        // strtol sets errno on overflow but does not clear it on success, so an older value would
        // look like a failure here. The bound of a million then keeps the cast to int exact.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        // A sign without digits is no number.
        if (end == p || errno != 0 || v < -1000000 || v > 1000000) return false;
        out.push_back(static_cast<int>(v));
        p = end;
    }
}

// The order and the designated set that matconv --to ua writes into the
// description: "designated {0,2}; order a <= b for (a,b) in (0,0) (0,1)".
void carried_tables(const std::string& desc, ForeignAlgebra& a) {
    // The size has been checked to be 2 to MAXEL before this call, so an index below n stays
    // inside a.des and a.ord.
    const int n = a.size;
    std::size_t at = desc.find("designated {");
    if (at != std::string::npos) {
        std::size_t close = desc.find('}', at);
        std::vector<int> des;
        // 12 is the length of "designated {". For "designated {0,2}" found at 0 the brace closes
        // at 15, which leaves the 3 characters "0,2".
        if (close != std::string::npos && integers(desc.substr(at + 12, close - at - 12), des)) {
            // The whole list is checked before anything is stored: one element out of range leaves
            // has_designated false and des untouched. An empty list counts as a carried, empty
            // set.
            bool fine = true;
            for (int x : des) fine = fine && x >= 0 && x < n;
            if (fine) {
                a.has_designated = true;
                for (int x : des) a.des[x] = 1;
            }
        }
    }
    const char* const order = "order a <= b for (a,b) in";
    at = desc.find(order);
    if (at == std::string::npos) return;
    std::size_t stop = desc.find(';', at);
    std::string pairs =
        desc.substr(at + std::strlen(order),
                    stop == std::string::npos ? std::string::npos : stop - at - std::strlen(order));
    // With the brackets blanked, "(0,0) (0,1)" reads as the flat list 0 0 0 1, two numbers to a
    // pair.
    for (char& c : pairs)
        if (c == '(' || c == ')') c = ' ';
    std::vector<int> v;
    if (!integers(pairs, v) || v.size() % 2 != 0) return;
    // As with the designated set, every pair is checked before the first is stored. Only the pairs
    // listed are set; nothing is closed under reflexivity or transitivity here.
    for (std::size_t k = 0; k < v.size(); k += 2)
        if (v[k] < 0 || v[k] >= n || v[k + 1] < 0 || v[k + 1] >= n) return;
    a.has_order = true;
    for (std::size_t k = 0; k < v.size(); k += 2) a.ord[v[k]][v[k + 1]] = 1;
}

long lines_in(const std::string& text, std::size_t from, std::size_t to) {
    long lines = 0;
    for (std::size_t k = from; k < to; ++k) lines += text[k] == '\n';
    return lines;
}

} // namespace

// Expects a fresh ForeignAlgebra, since tables and marks are added and not cleared. The
// cardinality is read first because the carried tables are checked against it. Returns an empty
// string on success, else the first fault found, with a possibly half filled.
std::string parse_ua_algebra(const std::string& text, std::size_t from, std::size_t to,
                             ForeignAlgebra& a) {
    std::size_t b, e, after;
    if (!element(text, from, to, "cardinality", b, e, after)) return "no <cardinality>";
    std::vector<int> size;
    if (!integers(decoded(text.substr(b, e - b)), size) || size.size() != 1)
        return "a <cardinality> that is not a number";
    a.size = size[0];
    if (a.size < 2 || a.size > MAXEL)
        return "cardinality " + std::to_string(a.size) + ": a matrix has 2 to 16 elements";
    if (element(text, from, to, "desc", b, e, after)) {
        // Decoding must come before the search: the order's heading contains <=, which XML text
        // normally holds as &lt;=.
        const std::string desc = decoded(text.substr(b, e - b));
        carried_tables(desc, a);
        carried_header(desc, a);
    }
    // b and e hold the bounds of this <op> for the whole pass; the inner searches use nb, ne and
    // nafter so that they stay within it and do not disturb it.
    for (std::size_t at = from; element(text, at, to, "op", b, e, after); at = after) {
        ForeignTable t;
        std::size_t nb, ne, nafter;
        if (!element(text, b, e, "opName", nb, ne, nafter)) return "an <op> without <opName>";
        t.name = decoded(text.substr(nb, ne - nb));
        std::vector<int> arity;
        if (!element(text, b, e, "arity", nb, ne, nafter) ||
            !integers(decoded(text.substr(nb, ne - nb)), arity) || arity.size() != 1 ||
            arity[0] < 0)
            return "operation " + printable(t.name) + " without an <arity>";
        t.arity = arity[0];
        if (t.arity > 2)
            return "operation " + printable(t.name) + " has arity " + std::to_string(t.arity) +
                   ": a matrix holds operations of arity 0, 1 or 2";
        // Rows are joined in file order: 0,1 and then 1,0 give the values 0 1 1 0.
        for (std::size_t r = b; element(text, r, e, "row", nb, ne, nafter); r = nafter)
            if (!integers(decoded(text.substr(nb, ne - nb)), t.values))
                return "operation " + printable(t.name) + " has a row that is not numbers";
        a.operations.push_back(std::move(t));
    }
    return {};
}

void stream_from_ua(FILE* in) {
    // Static because stdout goes on using the buffer after this function returns.
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    AlgebraStream stream;
    std::string text;
    long line = 1; // the line at text[0]
    char chunk[1 << 16];
    bool at_end = false;
    long long number = 0;
    while (!at_end) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
        // A short count means the end of the input or a failed read, and ferror tells them apart.
        // The bytes of a last short chunk are still processed below before the loop ends.
        if (got < sizeof chunk) {
            if (std::ferror(in))
                foreign_fault(stream, line + lines_in(text, 0, text.size()),
                              std::string("cannot read: ") + std::strerror(errno));
            at_end = true;
        }
        if (std::memchr(chunk, 0, got) != nullptr)
            foreign_fault(stream, line + lines_in(text, 0, text.size()), "a NUL byte");
        text.append(chunk, got);
        // Every whole algebra in the text so far.
        std::size_t done = 0;
        // Nothing is erased inside this loop, so the offsets b, e and done stay valid and line
        // still belongs to text[0].
        for (;;) {
            std::size_t b, e, after;
            if (!element(text, done, text.size(), "algebra", b, e, after)) break;
            ++number;
            const long at = line + lines_in(text, 0, b);
            ForeignAlgebra a;
            std::string error = parse_ua_algebra(text, b, e, a);
            if (error.empty()) error = add_algebra(stream, a);
            if (!error.empty())
                foreign_fault(stream, at, "algebra " + std::to_string(number) + ": " + error);
            done = after;
        }
        // Only an algebra begun is kept (and a tail that may begin one), so
        // that text between algebras does not fill memory; one algebra is
        // bounded.
        std::size_t keep = opening(text, done, "algebra");
        // 16 bytes are more than the 8 of "<algebra", so a tag cut by the chunk's end survives.
        // With 100 bytes held and done at 10 the cut is at 84; with done at 90 it is at 90, so
        // that no finished algebra is read twice.
        if (keep == std::string::npos)
            keep = std::max(done, text.size() > 16 ? text.size() - 16 : 0);
        // The newlines must be counted before the erase that removes them.
        line += lines_in(text, 0, keep);
        text.erase(0, keep);
        // Without an algebra begun at most 16 bytes remain here, so only an unfinished one can
        // reach the bound.
        if (text.size() > MAX_ALGEBRA)
            foreign_fault(stream, line, "an <algebra> longer than 16 MiB");
    }
    // Whole algebras have been taken out by now, so an opening tag still held was never closed.
    // This is tested before the count, so that an input with a single truncated algebra is
    // reported as cut off and not as holding none.
    if (opening(text, 0, "algebra") != std::string::npos)
        foreign_fault(stream, line + lines_in(text, 0, text.size()),
                      "the input ends inside an <algebra>");
    if (stream.count == 0) no_algebra("a UACalc <algebra>");
    end_algebras(stream);
}
