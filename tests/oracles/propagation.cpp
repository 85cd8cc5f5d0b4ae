// One pass of propagation, step by step in the order of the operations. A
// source entry that is not an element (a missing bound) imposes nothing; a
// defined source entry whose target entry is not an element is a conflict.
#include "propagation.h"

namespace {

// The steps with the target's largest element known, so that a target entry
// that is not an element (a missing bound of the target) counts as a conflict.
int monprop_into(const Matrix& source, int target_siz, const int* source_table,
                 const int* target_table, int* map) {
    for (int x = 0; x <= source.siz; ++x) {
        if (map[x] < 0) continue;
        int k = source_table[x];
        int v = target_table[map[x]];
        if (k < 0 || k > source.siz) continue;
        if (v < 0 || v > target_siz) return 0;
        if (map[k] == v) continue;
        if (map[k] >= 0) return 0;
        map[k] = v;
    }
    return 1;
}

int dyprop_into(const Matrix& source, int target_siz, const int (*source_table)[MAXEL],
                const int (*target_table)[MAXEL], int* map) {
    for (int x = 0; x <= source.siz; ++x) {
        if (map[x] < 0) continue;
        for (int y = 0; y <= source.siz; ++y) {
            if (map[y] < 0) continue;
            int k = source_table[x][y];
            if (k < 0 || k > source.siz) continue;
            int v = target_table[map[x]][map[y]];
            if (v < 0 || v > target_siz) return 0;
            if (map[k] == v) continue;
            if (map[k] >= 0) return 0;
            map[k] = v;
        }
    }
    return 1;
}

} // namespace

// Without the target at hand, any value outside the tables counts as a
// conflict; propagated knows the target and refuses its missing bounds too.
int monprop(const Matrix& source, const int* source_table, const int* target_table, int* map) {
    return monprop_into(source, MAXEL - 1, source_table, target_table, map);
}

int dyprop(const Matrix& source, const int (*source_table)[MAXEL], const int (*target_table)[MAXEL],
           int* map) {
    return dyprop_into(source, MAXEL - 1, source_table, target_table, map);
}

void copy_h(const Matrix& source, const int* from, int* to) {
    for (int x = 0; x <= source.siz; ++x) to[x] = from[x];
}

int propagated(const Matrix& source, const Matrix& target, int* map) {
    int h[MAXEL];
    for (int& e : h) e = -1;
    copy_h(source, map, h);
    const Matrix& s = source;
    const Matrix& t = target;
    int ts = t.siz;
    if (has_neg(s) && !monprop_into(s, ts, s.neg, t.neg, h)) return 0;
    if (has_box(s) && !monprop_into(s, ts, s.box, t.box, h)) return 0;
    for (int i = 0; i < s.ncon; ++i)
        if (s.conarity[i] == 1 && !monprop_into(s, ts, s.conmon[i], t.conmon[i], h)) return 0;
    if (!dyprop_into(s, ts, s.aro, t.aro, h)) return 0;
    if (has_fus(s) && !dyprop_into(s, ts, s.fus, t.fus, h)) return 0;
    if (has_lat(s) &&
        (!dyprop_into(s, ts, s.meet, t.meet, h) || !dyprop_into(s, ts, s.join, t.join, h)))
        return 0;
    for (int i = 0; i < s.ncon; ++i)
        if (s.conarity[i] == 2 && !dyprop_into(s, ts, s.condy[i], t.condy[i], h)) return 0;
    copy_h(source, h, map);
    return 1;
}
