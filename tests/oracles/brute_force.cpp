/*
 * Decides by exhaustion which kinds of structure-preserving map exist between two matrices.
 * every_map steps a vector of images through all combinations, and commutes_by_definition tests
 * each one against the source's operation tables. A map that fails sets no flag, and nothing is
 * pruned.
 */
#include "brute_force.h"

bool commutes_by_definition(const Matrix& s, const Matrix& t, const std::vector<int>& g) {
    int n = s.siz + 1;
    auto image = [&](int x) { return g[static_cast<std::size_t>(x)]; };
    auto ok1 = [&](const int* a, const int* b) {
        for (int x = 0; x < n; ++x)
            if (image(a[x]) != b[image(x)]) return false;
        return true;
    };
    auto ok2 = [&](const int(*a)[MAXEL], const int(*b)[MAXEL]) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                int k = a[x][y];
                // The target entry needs no such test: image(k) is an element of the target, so an
                // entry that is not one differs from it and fails below.
                if (k < 0 || k > s.siz) continue;
                if (image(k) != b[image(x)][image(y)]) return false;
            }
        return true;
    };
    if (has_neg(s) && !ok1(s.neg, t.neg)) return false;
    if (has_box(s) && !ok1(s.box, t.box)) return false;
    if (!ok2(s.aro, t.aro)) return false;
    if (has_fus(s) && !ok2(s.fus, t.fus)) return false;
    if (has_lat(s) && (!ok2(s.meet, t.meet) || !ok2(s.join, t.join))) return false;
    for (int c = 0; c < s.ncon; ++c) {
        if (s.conarity[c] == 1 && !ok1(s.conmon[c], t.conmon[c])) return false;
        if (s.conarity[c] == 2 && !ok2(s.condy[c], t.condy[c])) return false;
    }
    return true;
}

MapsThatExist every_map(const Matrix& s, const Matrix& t) {
    MapsThatExist e;
    int n = s.siz + 1, m = t.siz + 1;
    std::vector<int> g(static_cast<std::size_t>(n), 0);
    for (;;) {
        if (commutes_by_definition(s, t, g)) {
            e.any = true;
            std::vector<int> hit(static_cast<std::size_t>(m), 0);
            for (int v : g) ++hit[static_cast<std::size_t>(v)];
            int distinct = 0;
            for (int c : hit) distinct += c > 0;
            if (distinct > 1) e.nonconstant = true;
            if (distinct == m) e.onto = true;
            if (distinct == n) e.injective = true;
        }
        // Counts g up in base m with g[0] as the lowest digit: for n = 2 and m = 3, {2, 0} becomes
        // {0, 1}. A carry out of the last digit leaves x == n and ends the run.
        int x = 0;
        while (x < n && ++g[static_cast<std::size_t>(x)] == m) g[static_cast<std::size_t>(x++)] = 0;
        if (x == n) break;
    }
    return e;
}
