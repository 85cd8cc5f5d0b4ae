// matconv --from json: JSON Lines of matrices into a matrix stream, grouped
// into the tree of levels as the stream writer groups accepted matrices: each
// matrix is written from the highest level at which it differs from the one
// before.
#include "convert/json_value.h"
#include "convert/matconv.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM_increment.h"
#include "record/RM_levels.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A matrix of 16 elements with 32 binary connectives takes about 30 KB.
constexpr std::size_t MAX_LINE = std::size_t{1} << 24;

// The stream written so far is closed first, as the selection programs close
// theirs (with no matrix yet, the end marks alone: an empty stream).
// The stream written so far ends without its end marks, so that a reader
// after this one sees it is incomplete.
[[noreturn]] void bad_line(long line, const std::string& what, const Matrix&) {
    flush_output();
    std::string message =
        std::string(input_name()) + ": line " + std::to_string(line) + ": " + what;
    Abort_text(message.c_str());
}

struct Reader {
    long line;
    const Matrix& shown; // for the trailer on a fault

    [[noreturn]] void fail(const std::string& what) const { bad_line(line, what, shown); }

    int integer(const Json* v, const char* name, int lo, int hi) const {
        // The range first: a cast of a value beyond every integer type is
        // undefined.
        if (v == nullptr || v->kind != Json::number || std::floor(v->num) != v->num)
            fail(std::string("\"") + name + "\" needs integers");
        if (!(v->num >= lo && v->num <= hi))
            fail(std::string("a value of \"") + name + "\" is outside " + std::to_string(lo) +
                 ".." + std::to_string(hi));
        return static_cast<int>(v->num);
    }

    const Json& field(const Json& obj, const char* name) const {
        const Json* v = obj.get(name);
        if (v == nullptr) fail(std::string("no \"") + name + "\"");
        return *v;
    }

    void row(const Json& v, const char* name, int n, int hi, int* out) const {
        if (v.kind != Json::array || static_cast<int>(v.items.size()) != n)
            fail(std::string("\"") + name + "\" needs " + std::to_string(n) + " values");
        for (int k = 0; k < n; ++k)
            out[k] = integer(&v.items[static_cast<std::size_t>(k)], name, 0, hi);
    }

    void table(const Json& v, const char* name, int n, int hi, int (*out)[MAXEL]) const {
        if (v.kind != Json::array || static_cast<int>(v.items.size()) != n)
            fail(std::string("\"") + name + "\" needs " + std::to_string(n) + " rows");
        for (int k = 0; k < n; ++k) row(v.items[static_cast<std::size_t>(k)], name, n, hi, out[k]);
    }
};

bool same_rows(const int* a, const int* b, int n) {
    return std::memcmp(a, b, sizeof(int) * static_cast<std::size_t>(n)) == 0;
}

bool same_tables(const int (*a)[MAXEL], const int (*b)[MAXEL], int n) {
    for (int k = 0; k < n; ++k)
        if (!same_rows(a[k], b[k], n)) return false;
    return true;
}

// The highest level at which m differs from the matrix written before it.
int highest_change(const Matrix& m, const Matrix& before) {
    int n = m.siz + 1;
    if (m.siz != before.siz) return L_SIZ;
    if (has_neg(m) && !same_rows(m.neg, before.neg, n)) return L_NEG;
    if (!same_tables(m.ord, before.ord, n)) return L_ORD;
    if (!same_rows(m.des, before.des, n)) return L_DES;
    if (!same_tables(m.aro, before.aro, n)) return L_ARO;
    if (has_box(m) && !same_rows(m.box, before.box, n)) return L_BOX;
    for (int c = 0; c < m.ncon; ++c) {
        bool same = m.conarity[c] == 0   ? m.connull[c] == before.connull[c]
                    : m.conarity[c] == 1 ? same_rows(m.conmon[c], before.conmon[c], n)
                                         : same_tables(m.condy[c], before.condy[c], n);
        if (!same) return L_CON + c;
    }
    // The same matrix again: a new entry at the deepest level.
    if (m.ncon > 0) return L_CON + m.ncon - 1;
    return has_box(m) ? L_BOX : L_ARO;
}

} // namespace

void stream_from_json(FILE* in) {
    static char outbuf[1 << 16];
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    std::unique_ptr<Matrix> owner = mat_initial(), before_owner = mat_initial();
    Matrix& m = *owner;
    Matrix& before = *before_owner;
    m.totread = m.totwritten = 0;
    bool have_header = false;
    std::string text;
    long line = 0;
    for (;;) {
        // One line, byte by byte: a NUL is a fault of the line it is in
        // (not its end), and a line without end (/dev/zero) stops at once
        // or at its bound rather than filling memory.
        text.clear();
        int byte;
        while ((byte = getc_unlocked(in)) != EOF && byte != '\n') {
            if (byte == 0) bad_line(line + 1, "bad JSON: a NUL byte", m);
            if (text.size() >= MAX_LINE) bad_line(line + 1, "a line longer than 16 MiB", m);
            text += static_cast<char>(byte);
        }
        // A failed read is no end of the input: a directory, a closed
        // descriptor.
        if (std::ferror(in))
            bad_line(line + 1, std::string("cannot read: ") + std::strerror(errno), m);
        if (byte == EOF && text.empty()) break;
        ++line;
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        Reader r{line, m};
        Json obj;
        std::string error = parse_json(text, obj);
        if (!error.empty()) r.fail("bad JSON: " + error);
        if (obj.kind != Json::object) r.fail("not a JSON object");
        // The header, from the first line; every other line must repeat it.
        int flags[NFLAGS] = {};
        if (const Json* f = obj.get("flags")) {
            if (f->kind != Json::array || f->items.size() != NFLAGS)
                r.fail("\"flags\" needs 7 values");
            for (int k = 0; k < NFLAGS; ++k)
                flags[k] = r.integer(&f->items[static_cast<std::size_t>(k)], "flags", 0, 1);
        }
        int ncon = 0, arity[MAXCON];
        char names[MAXCON][NAMELEN];
        if (const Json* cs = obj.get("connectives")) {
            if (cs->kind != Json::array || cs->items.size() > MAXCON)
                r.fail("\"connectives\" needs at most 32 entries");
            for (const Json& c : cs->items) {
                const Json* name = c.get("name");
                // A NUL would end the name early in the stream, and a blank
                // would split it: neither can be written.
                if (name == nullptr || name->kind != Json::string || name->text.empty() ||
                    name->text.size() >= NAMELEN ||
                    name->text.find_first_of(std::string(" \t\r\n\v\f\0", 7)) != std::string::npos)
                    r.fail("a connective needs a name of 1 to 15 bytes without blanks or NUL");
                arity[ncon] = r.integer(c.get("arity"), "arity", 0, 2);
                std::snprintf(names[ncon], NAMELEN, "%s", name->text.c_str());
                ++ncon;
            }
        }
        if (!have_header) {
            for (int k = 0; k < NFLAGS; ++k) m.flags[k] = flags[k];
            m.ncon = ncon;
            for (int c = 0; c < ncon; ++c) {
                m.conarity[c] = arity[c];
                std::memcpy(m.conname[c], names[c], NAMELEN);
            }
            have_header = true;
        } else {
            bool same = std::memcmp(flags, m.flags, sizeof flags) == 0 && ncon == m.ncon;
            for (int c = 0; same && c < ncon; ++c)
                same = arity[c] == m.conarity[c] && std::strcmp(names[c], m.conname[c]) == 0;
            if (!same) r.fail("its flags or connectives differ from the first line's");
        }
        int n = r.integer(&r.field(obj, "size"), "size", 2, MAXEL);
        before = m;
        m.siz = n - 1;
        if (has_neg(m)) r.row(r.field(obj, "neg"), "neg", n, m.siz, m.neg);
        // The order and the designated set are relations: 0 or 1.
        r.table(r.field(obj, "ord"), "ord", n, 1, m.ord);
        r.row(r.field(obj, "des"), "des", n, 1, m.des);
        r.table(r.field(obj, "aro"), "aro", n, m.siz, m.aro);
        if (has_box(m)) r.row(r.field(obj, "box"), "box", n, m.siz, m.box);
        if (m.ncon > 0) {
            const Json& cons = r.field(obj, "con");
            if (cons.kind != Json::array || static_cast<int>(cons.items.size()) != m.ncon)
                r.fail("\"con\" needs a table for every connective");
            for (int c = 0; c < m.ncon; ++c) {
                const Json& v = cons.items[static_cast<std::size_t>(c)];
                if (m.conarity[c] == 0) m.connull[c] = r.integer(&v, "con", 0, m.siz);
                if (m.conarity[c] == 1) r.row(v, "con", n, m.siz, m.conmon[c]);
                if (m.conarity[c] == 2) r.table(v, "con", n, m.siz, m.condy[c]);
            }
        }
        int level = m.totwritten == 0 ? L_SIZ : highest_change(m, before);
        ++m.totread;
        ++m.totwritten;
        forget_written_below(m, level);
        increment_ok(m);
        printmat(m, PrintMode::stream, 0, stdout);
    }
    write_trailer(m, PrintMode::stream);
    flush_output();
}
