/*
 * Turns one text into a tree of Json nodes by recursive descent. parse_json sets up a Reader,
 * whose value method looks at the next character and hands over to the method for that kind of
 * value, calling itself for the members of objects and arrays. The methods share one position in
 * the text and one error message, and a false result travels straight up through the callers.
 * Strings come out as bytes, with their escapes already decoded to UTF-8.
 */
#include "convert/json_value.h"

#include "record/RM.h"

#include <cctype>
#include <cstdlib>

namespace {

// The text is held by reference and must outlive the Reader. pos is a byte offset that moves
// forward only, and error stays empty until the first failure.
struct Reader {
    const std::string& s;
    std::size_t pos = 0;
    std::string error;

    // Keeps the first message only, so a caller that fails in turn cannot cover the more exact
    // one. Returning false lets callers write "return fail(...)". Columns count bytes from 1: a
    // fault at pos 0 is reported as column 1.
    bool fail(const std::string& what) {
        if (error.empty()) error = "column " + std::to_string(pos + 1) + ": " + what;
        return false;
    }
    void skip() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    // Four hexadecimal digits after \u.
    bool hex4(unsigned& code) {
        // The length is tested first because the loop indexes the text directly. pos moves only
        // after four good digits, so on failure it still points at the first of them.
        if (pos + 4 > s.size()) return false;
        code = 0;
        for (int k = 0; k < 4; ++k) {
            int c = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(k)]);
            int d = std::isdigit(c)          ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // Each digit shifts the earlier ones up by four bits: 00e9 gives 14 * 16 + 9 = 233.
            code = code * 16 + static_cast<unsigned>(d);
        }
        pos += 4;
        return true;
    }
    // Appends one code point in one to four bytes, the lead byte carrying the top bits and each
    // later byte six more. For example 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    static void put_utf8(unsigned code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    // and nothing else (no hexadecimal, no inf, no leading +).
    bool number_value(Json& out) {
        // The scan runs on p and leaves pos at the start of the number, so every message here
        // names the column where the number begins.
        std::size_t start = pos, p = pos;
        auto digits = [&] {
            std::size_t from = p;
            while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
            return p > from;
        };
        if (p < s.size() && s[p] == '-') ++p;
        // A leading 0 stands alone as the integer part; in 012 the scan stops at the 1, which the
        // check after the exponent then refuses.
        if (p < s.size() && s[p] == '0')
            ++p;
        else if (!digits())
            return fail("unexpected text");
        if (p < s.size() && s[p] == '.') {
            ++p;
            if (!digits()) return fail("a number needs digits after its point");
        }
        if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
            ++p;
            if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
            if (!digits()) return fail("a number needs digits in its exponent");
        }
        // Refuses a number that runs on into letters, digits or a point, such as 0x10 or 1.5.2,
        // instead of taking its valid beginning.
        if (p < s.size() && (std::isalnum(static_cast<unsigned char>(s[p])) || s[p] == '.'))
            return fail("not a JSON number");
        out.kind = Json::number;
        // strtod gets a copy of just the scanned characters, so it cannot read beyond what the
        // grammar above accepted.
        out.num = std::strtod(s.substr(start, p - start).c_str(), nullptr);
        pos = p;
        return true;
    }
    // Compares only the word's own length, so what follows it is left to the caller: in "truex"
    // the x is met as text where a comma, bracket or the end was expected.
    bool literal(const char* word, Json& out, Json::Kind kind, bool truth) {
        std::size_t n = std::string(word).size();
        if (s.compare(pos, n, word) != 0) return fail("unexpected text");
        pos += n;
        out.kind = kind;
        out.truth = truth;
        return true;
    }
    // Expects pos on the opening quote and leaves it just after the closing one. It appends to
    // out, so callers pass a string that is still empty.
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
                    unsigned code = 0;
                    if (!hex4(code)) return fail("bad \\u escape");
                    if (code >= 0xD800 && code < 0xDC00) {
                        // A pair of surrogates: one character beyond the plane.
                        unsigned low = 0;
                        if (s.compare(pos, 2, "\\u") != 0) return fail("a lone surrogate");
                        pos += 2;
                        if (!hex4(low) || low < 0xDC00 || low >= 0xE000)
                            return fail("a lone surrogate");
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC80 && code < 0xDD00) {
                        // matconv's own escape of a byte that is not UTF-8.
                        out += static_cast<char>(code - 0xDC00);
                        break;
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        return fail("a lone surrogate");
                    }
                    put_utf8(code, out);
                    break;
                }
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                default:
                    return fail(std::string("a bad escape \\") +
                                (static_cast<unsigned char>(e) >= 0x20 &&
                                         static_cast<unsigned char>(e) < 0x7f
                                     ? std::string(1, e)
                                     : std::string("?")));
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // RFC 8259: a control character inside a string is escaped.
                return fail("a control character inside a string");
            } else {
                out += c;
            }
        }
        // The loop also ends when the text runs out, and only a quote counts as the end of a
        // string.
        if (pos >= s.size()) return fail("unfinished string");
        ++pos;
        return true;
    }
    bool value(Json& out, int depth) {
        // The outermost value has depth 0 and each container adds one, so the recursion, and with
        // it the stack, is bounded whatever the input.
        if (depth > 64) return fail("nested too deeply");
        skip();
        if (pos >= s.size()) return fail("a value is missing");
        char c = s[pos];
        if (c == '{') {
            out.kind = Json::object;
            ++pos;
            skip();
            // The empty object is taken here because the loop insists on a key each time round;
            // that is also why a comma before the closing brace is refused.
            if (pos < s.size() && s[pos] == '}') return ++pos, true;
            for (;;) {
                skip();
                if (pos >= s.size() || s[pos] != '"') return fail("expected a key");
                std::string key;
                if (!string_value(key)) return false;
                skip();
                if (pos >= s.size() || s[pos] != ':') return fail("expected ':'");
                ++pos;
                // A repeated key would otherwise add to the first one's value.
                if (out.fields.count(key) != 0)
                    return fail("the key \"" + printable(key) + "\" again");
                if (!value(out.fields[key], depth + 1)) return false;
                skip();
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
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
                // The element is appended first and parsed in place. Nested values grow only their
                // own items, so the reference to this one stays valid during the call.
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
        // Whatever starts no other kind of value is tried as a number, so a stray character ends
        // as "unexpected text".
        return number_value(out);
    }
};

} // namespace

std::string parse_json(const std::string& text, Json& out) {
    Reader r{text, 0, {}};
    // Clears what an earlier call left, since the reader adds to items, fields and text. After a
    // failure out may hold the part read so far.
    out = Json{};
    if (!r.value(out, 0)) return r.error;
    r.skip();
    // One text holds one value: only blanks may follow it, and {} {} is refused at the second
    // brace.
    if (r.pos < text.size()) {
        r.fail("text after the value");
        return r.error;
    }
    return "";
}
