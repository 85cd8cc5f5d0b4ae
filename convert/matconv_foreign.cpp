// Another tool's algebras as the suite's matrices: the tables found by name
// and arity, the header taken from the first algebra, each matrix written
// from the highest level at which it differs from the one before.
#include "convert/matconv_foreign.h"

#include "record/RM_levels.h"

#include <cstdlib>
#include <cstring>

namespace {

// Name and arity must both match, so a table of the right name and another arity counts as absent.
// The pointer leads into the given vector and lasts only as long as that is left unchanged.
const ForeignTable* find(const std::vector<ForeignTable>& tables, const char* name, int arity) {
    for (const ForeignTable& t : tables)
        if (t.name == name && t.arity == arity) return &t;
    return nullptr;
}

// No table of these names is copied into the matrix. fus only raises its flag; meet and join raise
// the lattice flag, and fill_tables may read the order off one of them.
bool derived_name(const std::string& name) {
    return name == "fus" || name == "meet" || name == "join";
}

bool builtin_name(const std::string& name) {
    return name == "aro" || name == "neg" || name == "box" || derived_name(name);
}

// The connectives of an algebra: every operation that is not built in, in
// the order given.
std::vector<const ForeignTable*> connectives(const ForeignAlgebra& a) {
    // The pointers lead into a.operations. Their order fixes each connective's index, and
    // header_of and fill_tables both call this so that index c means the same connective in each.
    std::vector<const ForeignTable*> cons;
    for (const ForeignTable& t : a.operations)
        if (!builtin_name(t.name)) cons.push_back(&t);
    return cons;
}

// A connective's name in the stream: the one the writer renamed it from.
std::string stream_name(const ForeignAlgebra& a, const std::string& written) {
    // Each pair holds the written symbol first and the stream's name second, as carried_header
    // stores them. A symbol without a pair keeps its own name.
    for (const auto& r : a.renamed)
        if (r.first == written) return r.second;
    return written;
}

// The arity a built-in name must have, or -1 for a connective's name.
int builtin_arity(const std::string& name) {
    if (name == "neg" || name == "box") return 1;
    if (name == "aro" || derived_name(name)) return 2;
    return -1;
}

// What no matrix can hold: a built-in table of another arity, and two
// tables of one name (two connectives, or a second implication, order or
// designated set).
std::string unplaced(const ForeignAlgebra& a) {
    // Each table is compared with those before it, by name alone, so f/1 beside f/2 is refused
    // too. After this check a lookup by name and arity has at most one candidate.
    for (std::size_t k = 0; k < a.operations.size(); ++k) {
        const ForeignTable& t = a.operations[k];
        const int arity = builtin_arity(t.name);
        if (arity >= 0 && t.arity != arity)
            return "operation " + printable(t.name) + "/" + std::to_string(t.arity) +
                   " has no place in a matrix (" + t.name + " has arity " + std::to_string(arity) +
                   ")";
        for (std::size_t j = 0; j < k; ++j)
            if (a.operations[j].name == t.name) return "two operations named " + printable(t.name);
    }
    for (std::size_t k = 0; k < a.relations.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (a.relations[j].name == a.relations[k].name)
                return "two relations named " + printable(a.relations[k].name);
    return {};
}

// Sets the flags and the connectives' names and arities in h, but neither size nor tables. Returns
// an empty string on success, otherwise the reason; h may then be partly changed.
std::string header_of(const ForeignAlgebra& a, Matrix& h) {
    std::string error = unplaced(a);
    if (!error.empty()) return error;
    // The record is used again from one algebra to the next, so flags left from an earlier one
    // must go before the new ones are set.
    for (int& f : h.flags) f = 0;
    set_flag(h, FLAG_NEG, find(a.operations, "neg", 1) != nullptr);
    set_flag(h, FLAG_FUS, find(a.operations, "fus", 2) != nullptr);
    set_flag(h, FLAG_LAT,
             find(a.operations, "meet", 2) != nullptr || find(a.operations, "join", 2) != nullptr);
    set_flag(h, FLAG_BOX, find(a.operations, "box", 1) != nullptr);
    if (a.has_flags) {
        // Carried flags replace the derived ones, but only if they agree on neg and box.
        // fill_tables looks up those two tables by flag and dereferences the result without a
        // test, so a flag without its table would mean a null pointer there.
        if ((a.flags[FLAG_NEG] != 0) != has_neg(h) || (a.flags[FLAG_BOX] != 0) != has_box(h))
            return "its stream header flags disagree with its operations neg and box";
        for (int k = 0; k < NFLAGS; ++k) h.flags[k] = a.flags[k];
    }
    std::vector<const ForeignTable*> cons = connectives(a);
    // Must come before the loop, which writes to the fixed arrays conname and conarity at every
    // index below ncon.
    if (cons.size() > MAXCON) return "more than 32 connectives";
    h.ncon = static_cast<int>(cons.size());
    for (int c = 0; c < h.ncon; ++c) {
        const ForeignTable& t = *cons[static_cast<std::size_t>(c)];
        const std::string name = stream_name(a, t.name);
        // Compared after renaming, which unplaced does not do: two different symbols may lead back
        // to one stream name.
        for (int before = 0; before < c; ++before)
            if (name == h.conname[before]) return "two connectives named " + printable(name);
        if (t.arity > 2)
            return "operation " + printable(t.name) + " has arity " + std::to_string(t.arity) +
                   ": a matrix holds connectives of arity 0, 1 or 2";
        // The length 7 is given so that the zero byte at the end of the list belongs to the set;
        // without it the constructor would stop there. The size limit leaves room for the
        // terminating zero.
        if (name.empty() || name.size() >= NAMELEN ||
            name.find_first_of(std::string(" \t\r\n\v\f\0", 7)) != std::string::npos)
            return "operation " + printable(name) +
                   " cannot be a connective: a name has 1 to 15 bytes without blanks";
        h.conarity[c] = t.arity;
        // Zeroing the whole field ends the name properly and removes the tail of a longer name
        // left by an earlier algebra.
        std::memset(h.conname[c], 0, NAMELEN);
        std::memcpy(h.conname[c], name.data(), name.size());
    }
    return {};
}

// Connectives are compared index by index, so the same ones in another order count as different.
// One stream has one header, which every matrix in it must fit.
bool same_operations(const Matrix& a, const Matrix& b) {
    if (std::memcmp(a.flags, b.flags, sizeof a.flags) != 0 || a.ncon != b.ncon) return false;
    for (int c = 0; c < a.ncon; ++c)
        if (a.conarity[c] != b.conarity[c] || std::strcmp(a.conname[c], b.conname[c]) != 0)
            return false;
    return true;
}

// The values of a table as elements; false when one is not.
bool elements(const ForeignTable& t, int n, int* out, std::size_t count) {
    // The count is checked before anything is written, which keeps the copy within out. n is the
    // first value not allowed: callers pass 2 for relations, whose values are 0 or 1. A bad value
    // further on leaves the earlier ones already copied.
    if (t.values.size() != count) return false;
    for (std::size_t k = 0; k < count; ++k) {
        if (t.values[k] < 0 || t.values[k] >= n) return false;
        out[k] = t.values[k];
    }
    return true;
}

// The count is n to the power of the arity: for n = 4 a binary table needs 16 values from 0 to 3,
// and a constant needs 1.
std::string wrong_values(const ForeignTable& t, int n) {
    std::size_t count = 1;
    for (int k = 0; k < t.arity; ++k) count *= static_cast<std::size_t>(n);
    return printable(t.name) + " needs " + std::to_string(count) + " values from 0 to " +
           std::to_string(n - 1);
}

// Relies on header_of having set the flags and connectives of m, and on foreign_matrix having
// limited the size to MAXEL, which bounds cells. Returns an empty string or the first reason
// found.
std::string fill_tables(const ForeignAlgebra& a, Matrix& m) {
    const int n = a.size;
    const auto nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    int cells[MAXEL * MAXEL];
    const ForeignTable* aro = find(a.operations, "aro", 2);
    if (aro == nullptr) return "no implication: an operation aro of arity 2";
    if (!elements(*aro, n, cells, nn)) return wrong_values(*aro, n);
    // Binary tables come row by row, the first argument choosing the row: with n = 4 the entry for
    // (2, 3) is cell 2 * 4 + 3 = 11.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) m.aro[x][y] = cells[x * n + y];
    if (has_neg(m) &&
        !elements(*find(a.operations, "neg", 1), n, m.neg, static_cast<std::size_t>(n)))
        return wrong_values(*find(a.operations, "neg", 1), n);
    if (has_box(m) &&
        !elements(*find(a.operations, "box", 1), n, m.box, static_cast<std::size_t>(n)))
        return wrong_values(*find(a.operations, "box", 1), n);
    std::vector<const ForeignTable*> cons = connectives(a);
    for (int c = 0; c < m.ncon; ++c) {
        const ForeignTable& t = *cons[static_cast<std::size_t>(c)];
        // The arity is at most 2 here, since header_of refuses more, so the last case is the
        // binary one.
        std::size_t count = t.arity == 0 ? 1 : t.arity == 1 ? static_cast<std::size_t>(n) : nn;
        if (!elements(t, n, cells, count)) return wrong_values(t, n);
        if (t.arity == 0) m.connull[c] = cells[0];
        for (int x = 0; t.arity == 1 && x < n; ++x) m.conmon[c][x] = cells[x];
        for (int x = 0; t.arity == 2 && x < n; ++x)
            for (int y = 0; y < n; ++y) m.condy[c][x][y] = cells[x * n + y];
    }
    // The order: given, carried, or read off meet (a <= b when a meet b is
    // a) or join (when a join b is b).
    if (const ForeignTable* le = find(a.relations, "le", 2)) {
        // The bound is 2, not n, because the table holds truth values, though it still has n * n
        // entries.
        if (!elements(*le, 2, cells, nn))
            return "le needs " + std::to_string(nn) + " values 0 or 1";
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) m.ord[x][y] = cells[x * n + y];
    } else if (a.has_order) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) m.ord[x][y] = a.ord[x][y];
    } else if (const ForeignTable* meet = find(a.operations, "meet", 2)) {
        // On the chain 0 < 1, 0 meet 1 is 0, so ord[0][1] is 1, while 1 meet 0 is 0 and not 1, so
        // ord[1][0] is 0.
        if (!elements(*meet, n, cells, nn)) return wrong_values(*meet, n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) m.ord[x][y] = cells[x * n + y] == x ? 1 : 0;
    } else if (const ForeignTable* join = find(a.operations, "join", 2)) {
        if (!elements(*join, n, cells, nn)) return wrong_values(*join, n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) m.ord[x][y] = cells[x * n + y] == y ? 1 : 0;
    } else {
        return "no order: a relation le of arity 2, or an operation meet or join";
    }
    if (const ForeignTable* des = find(a.relations, "des", 1)) {
        if (!elements(*des, 2, m.des, static_cast<std::size_t>(n)))
            return "des needs " + std::to_string(n) + " values 0 or 1";
    } else if (a.has_designated) {
        for (int x = 0; x < n; ++x) m.des[x] = a.des[x];
    } else {
        return "no designated set: a relation des of arity 1";
    }
    // Catches relations the lookups above passed over, including le or des of another arity, so
    // that the algebra is refused rather than written with a relation silently dropped.
    for (const ForeignTable& r : a.relations)
        if (!((r.name == "le" && r.arity == 2) || (r.name == "des" && r.arity == 1)))
            return "relation " + printable(r.name) + "/" + std::to_string(r.arity) +
                   " has no place in a matrix (only le/2 and des/1)";
    return {};
}

} // namespace

// Builds m from the algebra; header is null for the first one, which sets the operations the
// others are held to. Returns an empty string or the reason, and after a failure m may be half
// filled.
std::string foreign_matrix(const ForeignAlgebra& a, Matrix& m, const Matrix* header) {
    if (a.size < 2 || a.size > MAXEL)
        return "size " + std::to_string(a.size) + ": a matrix has 2 to 16 elements";
    std::string error = header_of(a, m);
    if (!error.empty()) return error;
    if (header != nullptr && !same_operations(*header, m))
        return "other operations than the first algebra's";
    // siz is the highest element, not the number of elements: an algebra of size 4 gets 3.
    m.siz = a.size - 1;
    return fill_tables(a, m);
}

// Converts one algebra and writes it. A refused algebra is not written and does not count, and it
// does not become the header either.
std::string add_algebra(AlgebraStream& stream, const ForeignAlgebra& a) {
    Matrix& m = *stream.next;
    std::string error = foreign_matrix(a, m, stream.have_header ? stream.header.get() : nullptr);
    if (!error.empty()) return error;
    // The first accepted algebra is copied whole, before its record is handed to write_produced,
    // and later ones are compared with this copy.
    if (!stream.have_header) {
        *stream.header = m;
        stream.have_header = true;
    }
    ++stream.count;
    m.totread = m.totwritten = stream.count;
    write_produced(stream.out, stream.next, PrintMode::stream);
    // The record handed back holds the matrix before; the header and sizes
    // are set again for the next.
    return {};
}

// Closes the stream after the last algebra. With no last matrix on record the trailer is made from
// the header record instead.
void end_algebras(AlgebraStream& stream) {
    if (stream.out.last)
        write_trailer(*stream.out.last, PrintMode::stream);
    else
        write_trailer(*stream.header, PrintMode::stream);
    flush_output();
}

// Recovers what a writer left in the text around an algebra: the connectives' own names and the
// stream's flags. Either may be absent, and a is then left as it was in that respect.
void carried_header(const std::string& text, ForeignAlgebra& a) {
    // "connective N (NAME) is written as SYMBOL", NAME without blanks.
    for (std::size_t at = text.find("connective "); at != std::string::npos;
         at = text.find("connective ", at + 1)) {
        std::size_t open = text.find(" (", at), close = text.find(") is written as ", at);
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::string name = text.substr(open + 2, close - open - 2);
        // 16 is the length of ") is written as ". From "connective 1 (K) is written as f2;" the
        // symbol runs up to the semicolon, and the pair stored is (f2, K).
        std::size_t from = close + 16, to = from;
        while (to < text.size() && std::strchr("; \n\r", text[to]) == nullptr) ++to;
        if (!name.empty() && to > from) a.renamed.emplace_back(text.substr(from, to - from), name);
    }
    const char* const mark = "stream header flags";
    std::size_t at = text.find(mark);
    if (at == std::string::npos) return;
    const char* p = text.c_str() + at + std::strlen(mark);
    // Read into a local array first, so that a list that is too short or out of range leaves
    // a.flags and has_flags untouched.
    int flags[NFLAGS];
    for (int& f : flags) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        // strtol leaves end at p when it finds no number. The range test matters where long is
        // wider than int, before the value is narrowed.
        if (end == p || v < -2147483647 || v > 2147483647) return;
        f = static_cast<int>(v);
        p = end;
    }
    a.has_flags = true;
    std::memcpy(a.flags, flags, sizeof flags);
}

void no_algebra(const char* looked_for) {
    std::string message = "no algebra in ";
    message.append(input_name()).append(" (").append(looked_for).append(" was looked for)");
    Abort_text(message.c_str());
}

void foreign_fault(AlgebraStream&, long line, const std::string& what) {
    // The stream written so far ends without its end marks, so that a reader
    // after this one sees it is incomplete.
    flush_output();
    std::string message = input_name();
    message.append(": line ").append(std::to_string(line)).append(": ").append(what);
    Abort_text(message.c_str());
}
