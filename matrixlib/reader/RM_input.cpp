// The header, the read steps (one entry of one level) and the level steps that
// walk the tree of levels until a matrix is complete.
#include "reader/RM_input.h"

#include "reader/RM_derived.h"
#include "reader/internal/RM_input_errors.h"
#include "reader/internal/RM_scan.h"
#include "record/RM_levels.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void fail_range(Input& in, int level, int v, int max) {
    char what[96];
    if (max == INT_MAX)
        std::snprintf(what, sizeof what, "negative value %d inside an entry", v);
    else
        std::snprintf(what, sizeof what, "value %d is outside 0..%d", v, max);
    input_fail(in, level, what);
}

// The first value of an entry: 1 when an entry begins, 0 at an end mark or when
// the input is malformed (then `in.failed` is set).
// Inlined: it is the first step of every entry of every level.
[[gnu::always_inline]] inline int read_first(Input& in, int level, int max, int& v) {
    switch (scan_int(in, v)) {
    case Scan::end:
        input_fail(in, level, "input ends before the level is closed");
        return 0;
    case Scan::bad:
        input_fail_token(in, level);
        return 0;
    case Scan::ok:
        break;
    }
    if (v < 0) return 0;
    if (v > max) {
        fail_range(in, level, v, max);
        return 0;
    }
    return 1;
}

// A further value of an entry, 0..max.
bool read_cell(Input& in, int level, int max, int& v) {
    switch (scan_int(in, v)) {
    case Scan::end:
        input_fail(in, level, "input ends inside an entry");
        return false;
    case Scan::bad:
        input_fail_token(in, level);
        return false;
    case Scan::ok:
        break;
    }
    if (v < 0 || v > max) {
        fail_range(in, level, v, max);
        return false;
    }
    return true;
}

// A row of siz+1 values whose first value is already known.
int read_cells(Input& in, int level, int max, int* cells, int count) {
    for (int a = scan_cells(in, cells, count, max); a < count; ++a)
        if (!read_cell(in, level, max, cells[a])) return 0;
    return 1;
}

int read_row(Input& in, Matrix& m, int level, int max, int* row, int first) {
    row[0] = first;
    return read_cells(in, level, max, row + 1, m.siz);
}

// A table of (siz+1)^2 values, row by row, whose first value is already known.
// The values are scanned in one run and then laid out in rows, which costs
// less than a scan per row for the small tables that most streams hold.
int read_table(Input& in, Matrix& m, int level, int max, int (*table)[MAXEL], int first) {
    int n = m.siz + 1;
    int cells[MAXEL * MAXEL];
    cells[0] = first;
    if (!read_cells(in, level, max, cells + 1, n * n - 1)) return 0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) table[a][b] = cells[a * n + b];
    return 1;
}

// An entry of a level. It is read at once from a feed, or from the text when
// it is small (a row, or a table of up to three elements) and in the
// writer's layout. Else its first value is read (false at an end mark or a
// fault), then the rest.
[[gnu::always_inline]] inline bool read_row_entry(Input& in, Matrix& m, int level, int max,
                                                  int* row) {
    if (in.feed != nullptr ? feed_entry(in, row, 1, m.siz + 1, 0, max) == 1
        : m.siz <= 3       ? scan_short_entry(in, row, 1, m.siz + 1, 0, max) == 1
                           : scan_entry(in, row, 1, m.siz + 1, 0, max) == 1)
        return true;
    int v;
    return read_first(in, level, max, v) != 0 && read_row(in, m, level, max, row, v) != 0;
}

[[gnu::always_inline]] inline bool read_table_entry(Input& in, Matrix& m, int level, int max,
                                                    int (*table)[MAXEL]) {
    if (in.feed != nullptr ? feed_entry(in, table[0], m.siz + 1, m.siz + 1, MAXEL, max) == 1
        : m.siz == 1       ? scan_short_entry(in, table[0], 2, 2, MAXEL, max) == 1
                           : m.siz == 2 && scan_entry(in, table[0], 3, 3, MAXEL, max) == 1)
        return true;
    int v;
    return read_first(in, level, max, v) != 0 && read_table(in, m, level, max, table, v) != 0;
}

bool read_header_int(Input& in, int& v) {
    switch (scan_int(in, v)) {
    case Scan::end:
        input_fail(in, L_HEADER, "input ends inside the header");
        return false;
    case Scan::bad:
        input_fail_token(in, L_HEADER);
        return false;
    case Scan::ok:
        return true;
    }
    return false;
}

// The counters of a level that has just received an entry: its read
// counter is raised, and the level below starts again under the new entry.
[[gnu::always_inline]] inline void entered(Input& in, Matrix& m, int level) {
    ++read_counter(m, level);
    int below = level_below(m, level);
    if (below != L_NONE) read_counter(m, below) = written_counter(m, below) = 0;
    if (level < in.highest_new) in.highest_new = level;
}

int gotsiz(Input& in, Matrix& m) {
    int v;
    switch (scan_int(in, v)) {
    case Scan::end:
        return 0; // the stream may end where a size is due
    case Scan::bad:
        input_fail_token(in, L_SIZ);
        return 0;
    case Scan::ok:
        break;
    }
    int below = level_below(m, L_SIZ);
    read_counter(m, below) = written_counter(m, below) = 0;
    if (v < 1 || v >= MAXEL) return 0;
    m.siz = v;
    in.highest_new = L_SIZ;
    return 1;
}

int gotneg(Input& in, Matrix& m) {
    if (!read_row_entry(in, m, L_NEG, m.siz, m.neg)) return 0;
    entered(in, m, L_NEG);
    return 1;
}

int gotord(Input& in, Matrix& m) {
    if (!read_table_entry(in, m, L_ORD, INT_MAX, m.ord)) return 0;
    if (in.derive) derive_lattice(m);
    entered(in, m, L_ORD);
    return 1;
}

int gotdes(Input& in, Matrix& m) {
    if (!read_row_entry(in, m, L_DES, INT_MAX, m.des)) return 0;
    if (in.derive) derive_truth(m);
    entered(in, m, L_DES);
    return 1;
}

int gotaro(Input& in, Matrix& m) {
    if (!read_table_entry(in, m, L_ARO, m.siz, m.aro)) return 0;
    if (in.derive && in.derive_fusion) derive_fusion(m);
    entered(in, m, L_ARO);
    return 1;
}

int gotbox(Input& in, Matrix& m) {
    if (!read_row_entry(in, m, L_BOX, m.siz, m.box)) return 0;
    entered(in, m, L_BOX);
    return 1;
}

int gotcon(Input& in, Matrix& m, int i) {
    int level = L_CON + i;
    switch (m.conarity[i]) {
    case 0: {
        int v;
        if (!read_first(in, level, m.siz, v)) return 0;
        m.connull[i] = v;
        break;
    }
    case 1:
        if (!read_row_entry(in, m, level, m.siz, m.conmon[i])) return 0;
        break;
    default:
        if (!read_table_entry(in, m, level, m.siz, m.condy[i])) return 0;
        break;
    }
    entered(in, m, level);
    return 1;
}

// One entry of a level: 1 when it was read, 0 at an end mark, at the end of
// the stream or at a fault (then `in.failed` is set).
int got_entry(Input& in, Matrix& m, int level) {
    switch (level) {
    case L_SIZ:
        return gotsiz(in, m);
    case L_NEG:
        return gotneg(in, m);
    case L_ORD:
        return gotord(in, m);
    case L_DES:
        return gotdes(in, m);
    case L_ARO:
        return gotaro(in, m);
    case L_BOX:
        return gotbox(in, m);
    default:
        return gotcon(in, m, level - L_CON);
    }
}

// The moves between the levels: down after an entry, up to the parent after
// an end mark, until a matrix is complete (an entry at the deepest level) or
// the stream ends.
int walk(Input& in, Matrix& m, int level) {
    if (in.failed) return 0;
    const int deepest = deepest_level(m);
    for (;;) {
        if (got_entry(in, m, level)) {
            if (level == deepest) return 1;
            level = level_below(m, level);
        } else {
            if (in.failed || level == L_SIZ) return 0;
            level = level_above(m, level);
        }
    }
}

} // namespace

namespace {

// The output of a selection that accepted nothing is its trailer alone, end
// marks without a header. Such an input is an empty stream, so that pipelines
// pass "nothing found" on instead of failing on it.
bool only_end_marks_follow(Input& in) {
    int v;
    for (;;) {
        switch (scan_int(in, v)) {
        case Scan::end:
            return true;
        case Scan::bad:
            return false;
        case Scan::ok:
            if (v != -1) return false;
            break;
        }
    }
}

} // namespace

void read_header(Input& in, Matrix& m) {
    int v[8];
    bool all_end_marks = true;
    for (int k = 0; k < 8; ++k) {
        Scan s = scan_int(in, v[k]);
        if (s == Scan::bad) {
            input_fail_token(in, L_HEADER);
            return;
        }
        if (s == Scan::end) {
            if (k > 0 && all_end_marks) { // an empty stream: nothing more to read
                in.no_header = true;
                return;
            }
            input_fail(in, L_HEADER, "input ends inside the header");
            return;
        }
        all_end_marks = all_end_marks && v[k] == -1;
    }
    if (all_end_marks && only_end_marks_follow(in)) {
        in.no_header = true;
        return;
    }
    for (int k = 0; k < NFLAGS; ++k) m.flags[k] = v[k];
    in.derive_fusion =
        in.fusion == FusionUse::always || (in.fusion == FusionUse::when_has_fus && has_fus(m));
    int ncon = v[7];
    if (ncon < 0 || ncon > MAXCON) {
        char what[64];
        std::snprintf(what, sizeof what, "ncon %d is outside 0..%d", ncon, MAXCON);
        input_fail(in, L_HEADER, what);
        return;
    }
    m.ncon = ncon;
    for (int i = 0; i < ncon; ++i) {
        char what[80];
        int arity;
        if (!read_header_int(in, arity)) return;
        if (arity < 0 || arity > 2) {
            std::snprintf(what, sizeof what, "arity %d of connective %d is outside 0..2", arity, i);
            input_fail(in, L_HEADER, what);
            return;
        }
        m.conarity[i] = arity;
        int length = 0;
        if (scan_word(in, m.conname[i], NAMELEN, length) != Scan::ok) {
            input_fail(in, L_HEADER, "input ends inside the header");
            return;
        }
        if (length > NAMELEN - 1) {
            std::snprintf(what, sizeof what, "name of connective %d is longer than %d characters",
                          i, NAMELEN - 1);
            input_fail(in, L_HEADER, what);
            return;
        }
        // A NUL would cut the name short, and two names could become one.
        if (std::memchr(m.conname[i], 0, static_cast<std::size_t>(length)) != nullptr) {
            std::snprintf(what, sizeof what, "name of connective %d holds a NUL byte", i);
            input_fail(in, L_HEADER, what);
            return;
        }
    }
}

int newsiz(Input& in, Matrix& m) {
    return walk(in, m, L_SIZ);
}

int newcase(Input& in, Matrix& m) {
    return walk(in, m, deepest_level(m));
}
