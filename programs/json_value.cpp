/*
 * Turns one JSON text into a Json tree by recursive descent, or reports the column where it
 * stopped. A single cursor moves forward through the text, and each parsing step leaves it just
 * past what it consumed. Steps return false on failure and their callers return at once, so the
 * first message recorded is the one reported. The entry point clears the result, reads one value,
 * and then insists that only white space follows it.
 */
#include "json_value.h"

#include <cctype>
#include <cstdlib>

namespace {

// Holds the text by reference, so the string must outlive the reader. pos is the index of the next
// unread character and never passes the end of s.
struct Reader {
    const std::string& s;
    std::size_t pos = 0;
    std::string error;

    // Returns false so that a caller can record the message and give up in one statement. Columns
    // count from 1: a failure at pos 4 reads "column 5: ...".
    bool fail(const std::string& what) {
        if (error.empty()) error = "column " + std::to_string(pos + 1) + ": " + what;
        return false;
    }
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    void skip() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    // Compares only the length of the word, so "truex" passes here with pos at 4 and the leftover
    // x is refused by whatever reads next.
    bool literal(const char* word, Json& out, Json::Kind kind, bool truth) {
        std::size_t n = std::string(word).size();
        if (s.compare(pos, n, word) != 0) return fail("unexpected text");
        pos += n;
        out.kind = kind;
        out.truth = truth;
        return true;
    }
    // Expects pos on the opening quote and leaves it after the closing one. Decoded characters are
    // appended, so out should arrive empty.
    bool string_value(std::string& out) {
        ++pos; // the opening quote
        while (pos < s.size() && s[pos] != '"') {
            char c = s[pos++];
            if (c == '\\') {
                if (pos >= s.size()) return fail("unfinished string");
                char e = s[pos++];
                switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (pos + 4 > s.size()) return fail("bad \\u escape");
                    unsigned code =
                        static_cast<unsigned>(std::strtoul(s.substr(pos, 4).c_str(), nullptr, 16));
                    pos += 4;
                    out += code < 0x80 ? static_cast<char>(code) : '?';
                    break;
                }
                // Covers the quote, backslash and slash, which stand for themselves after a
                // backslash.
                default:
                    out += e;
                }
            } else {
                out += c;
            }
        }
        if (pos >= s.size()) return fail("unfinished string");
        ++pos;
        return true;
    }
    bool value(Json& out, int depth) {
        // Bounds the recursion, and with it the stack. The outermost value has depth 0, so depth
        // 64 is still read and 65 is refused.
        if (depth > 64) return fail("nested too deeply");
        skip();
        if (pos >= s.size()) return fail("a value is missing");
        char c = s[pos];
        if (c == '{') {
            out.kind = Json::object;
            ++pos;
            skip();
            if (pos < s.size() && s[pos] == '}') return ++pos, true;
            for (;;) {
                skip();
                if (pos >= s.size() || s[pos] != '"') return fail("expected a key");
                std::string key;
                if (!string_value(key)) return false;
                skip();
                if (pos >= s.size() || s[pos] != ':') return fail("expected ':'");
                ++pos;
                // The entry is created before its value is read, so after a failure the tree may
                // hold a partly filled field.
                if (!value(out.fields[key], depth + 1)) return false;
                skip();
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
                    // After a comma the loop demands another key, so {"a":1,} fails with "expected
                    // a key".
                    continue;
                }
                if (pos < s.size() && s[pos] == '}') return ++pos, true;
                return fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            out.kind = Json::array;
            ++pos;
            skip();
            if (pos < s.size() && s[pos] == ']') return ++pos, true;
            for (;;) {
                // The item is added first and filled in place. Nested calls grow only their own
                // lists, so the reference to the last item stays valid.
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
                skip();
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < s.size() && s[pos] == ']') return ++pos, true;
                return fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            out.kind = Json::string;
            return string_value(out.text);
        }
        if (c == 't') return literal("true", out, Json::boolean, true);
        if (c == 'f') return literal("false", out, Json::boolean, false);
        if (c == 'n') return literal("null", out, Json::null, false);
        const char* start = s.c_str() + pos;
        char* end = nullptr;
        double v = std::strtod(start, &end);
        // strtod leaves end at start when it finds no number, which also catches stray characters
        // such as a closing bracket.
        if (end == start) return fail("unexpected text");
        pos += static_cast<std::size_t>(end - start);
        out.kind = Json::number;
        out.num = v;
        return true;
    }
};

} // namespace

// An empty return means success. On an error out may hold whatever was read before it.
std::string parse_json(const std::string& text, Json& out) {
    Reader r{text, 0, {}};
    out = Json{};
    if (!r.value(out, 0)) return r.error;
    r.skip();
    if (r.pos < text.size()) {
        r.fail("text after the value");
        return r.error;
    }
    return "";
}
