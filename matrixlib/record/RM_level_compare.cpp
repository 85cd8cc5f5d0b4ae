/*
 * Finds where two records part, so that a writer can restart the counters below that point. The
 * walk goes down from the size and stops at the first difference. same_header should hold
 * beforehand: the walk takes its levels from `now`, but the connective arities from `before`.
 */
#include "record/RM_level_compare.h"
#include "record/RM_levels.h"

#include <cstring>

namespace {

bool same_row(const int* a, const int* b, int n) {
    for (int x = 0; x < n; ++x)
        if (a[x] != b[x]) return false;
    return true;
}

bool same_square(const int (*a)[MAXEL], const int (*b)[MAXEL], int n) {
    for (int x = 0; x < n; ++x)
        if (!same_row(a[x], b[x], n)) return false;
    return true;
}

bool same_entry(const Matrix& a, const Matrix& b, int level) {
    // siz is the largest element, so siz 3 compares 4 entries a row; cells beyond may be left over
    // from a larger matrix.
    const int n = a.siz + 1;
    switch (level) {
    case L_NEG:
        return same_row(a.neg, b.neg, n);
    case L_ORD:
        return same_square(a.ord, b.ord, n);
    case L_DES:
        return same_row(a.des, b.des, n);
    case L_ARO:
        return same_square(a.aro, b.aro, n);
    case L_BOX:
        return same_row(a.box, b.box, n);
    default: {
        const int i = level - L_CON;
        switch (a.conarity[i]) {
        case 0:
            return a.connull[i] == b.connull[i];
        case 1:
            return same_row(a.conmon[i], b.conmon[i], n);
        default:
            return same_square(a.condy[i], b.condy[i], n);
        }
    }
    }
}

} // namespace

int highest_changed_level(const Matrix& before, const Matrix& now) {
    // Must come first, as same_entry reads both records at the size of one.
    if (before.siz != now.siz) return L_SIZ;
    for (int level = level_below(now, L_SIZ); level != L_NONE; level = level_below(now, level))
        if (!same_entry(before, now, level)) return level;
    // With this level forget_written_below zeroes nothing, and increment_ok then raises only the
    // deepest counter.
    return deepest_level(now);
}

bool same_header(const Matrix& a, const Matrix& b) {
    for (int k = 0; k < NFLAGS; ++k)
        if (a.flags[k] != b.flags[k]) return false;
    if (a.ncon != b.ncon) return false;
    for (int i = 0; i < a.ncon; ++i)
        if (a.conarity[i] != b.conarity[i] || std::strcmp(a.conname[i], b.conname[i]) != 0)
            return false;
    return true;
}
