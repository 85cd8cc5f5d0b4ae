// The levels of the stream's tree of a matrix, from the top: size, negation
// (when has_neg), order, designated, implication, necessity (when has_box),
// then one level per extra connective. Each level below the size has a read
// counter and a written counter. The walks over the levels that the reader,
// the written-counter update and the printers make are written here once.
#pragma once

#include "record/RM.h"

enum Level : int {
    L_NONE = -3, // no level: below the deepest
    L_HEADER = -2,
    L_SIZ = -1,
    L_NEG = 0,
    L_ORD,
    L_DES,
    L_ARO,
    L_BOX,
    L_CON, // connective levels follow: L_CON + i
};

inline int deepest_level(const Matrix& m) {
    if (m.ncon > 0) return L_CON + m.ncon - 1;
    return has_box(m) ? L_BOX : L_ARO;
}

// The level below `level`, or L_NONE below the deepest.
inline int level_below(const Matrix& m, int level) {
    switch (level) {
    case L_SIZ:
        return has_neg(m) ? L_NEG : L_ORD;
    case L_NEG:
        return L_ORD;
    case L_ORD:
        return L_DES;
    case L_DES:
        return L_ARO;
    case L_ARO:
        if (has_box(m)) return L_BOX;
        return m.ncon > 0 ? L_CON : L_NONE;
    case L_BOX:
        return m.ncon > 0 ? L_CON : L_NONE;
    default:
        return level + 1 < L_CON + m.ncon ? level + 1 : L_NONE;
    }
}

// The parent of a level below the size.
inline int level_above(const Matrix& m, int level) {
    switch (level) {
    case L_NEG:
        return L_SIZ;
    case L_ORD:
        return has_neg(m) ? L_NEG : L_SIZ;
    case L_DES:
        return L_ORD;
    case L_ARO:
        return L_DES;
    case L_BOX:
        return L_ARO;
    case L_CON:
        return has_box(m) ? L_BOX : L_ARO;
    default:
        return level - 1;
    }
}

// The counters of a level below the size.
inline long long& read_counter(Matrix& m, int level) {
    switch (level) {
    case L_NEG:
        return m.negno_in;
    case L_ORD:
        return m.ordno_in;
    case L_DES:
        return m.desno_in;
    case L_ARO:
        return m.matno_in;
    case L_BOX:
        return m.boxno_in;
    default:
        return m.plusno_in[level - L_CON];
    }
}

inline long long& written_counter(Matrix& m, int level) {
    switch (level) {
    case L_NEG:
        return m.negno_out;
    case L_ORD:
        return m.ordno_out;
    case L_DES:
        return m.desno_out;
    case L_ARO:
        return m.matno_out;
    case L_BOX:
        return m.boxno_out;
    default:
        return m.plusno_out[level - L_CON];
    }
}

// The highest level that a printer reaches from the deepest one: it climbs
// to the parent while `counter(level)` is 1 (the level's entry is the first
// under its parent, so the parent is new too), and stops at the size.
// `climbed()` is called at every step up.
template <typename Counter, typename Climbed>
int climb_while_one(const Matrix& m, Counter&& counter, Climbed&& climbed) {
    int level = deepest_level(m);
    while (level != L_SIZ && counter(level) == 1) {
        climbed();
        level = level_above(m, level);
    }
    return level;
}

template <typename Counter> int climb_while_one(const Matrix& m, Counter&& counter) {
    return climb_while_one(m, counter, [] {});
}
