// The closure keeps a work list of elements that entered the set and have not
// yet been combined: each is sent through the unary operations and combined in
// both argument orders with every element present, which reaches the same set
// as closing depth first, without recursion.
#include "closure.h"

#include "RM_ops.h"

#include <cstdio>

thread_local int got[MAXEL];
thread_local int tot_got;

namespace {

void close_over(const Matrix& m, const Ops& ops, int a) {
    if (!is_element(m, a) || got[a] == 1) return;
    int pending[MAXEL];
    int npending = 0;
    auto add = [&](int e) {
        if (is_element(m, e) && got[e] != 1) {
            got[e] = 1;
            ++tot_got;
            pending[npending++] = e;
        }
    };
    add(a);
    while (npending > 0) {
        int x = pending[--npending];
        for (int t = 0; t < ops.nun; ++t) add(ops.un[t][x]);
        for (int k = 0; k <= m.siz; ++k) {
            if (got[k] != 1) continue;
            for (int t = 0; t < ops.nbin; ++t) {
                add(ops.bin[t][k][x]);
                add(ops.bin[t][x][k]);
            }
        }
    }
}

} // namespace

void try_element(const Matrix& m, int a) {
    close_over(m, congruence_ops(m, false), a);
}

namespace {

// Tries every element j as the generator, over a start set of the constants
// and, for g2, the truth element; labels the matrix with those found.
int generators(Matrix& m, bool with_t) {
    const Ops ops = congruence_ops(m, false);
    int found = 0;
    for (int j = 0; j <= m.siz; ++j) {
        for (int e = 0; e <= m.siz; ++e) got[e] = 0;
        tot_got = 0;
        for (int c = 0; c < m.ncon; ++c)
            if (m.conarity[c] == 0) close_over(m, ops, m.connull[c]);
        // t enters like a constant, closed with its images; a matrix without
        // a designated element has no t.
        if (with_t && m.t_ok != 0 && is_element(m, m.t_elem)) close_over(m, ops, m.t_elem);
        close_over(m, ops, j);
        if (tot_got > m.siz) {
            // Beyond the tenth generator the list has no room; the note
            // already says there are several.
            if (found < NOTEVALS) m.note_values[found] = j;
            ++found;
            std::snprintf(m.note, sizeof m.note, "%s",
                          found == 1 ? "Generator: " : "Possible generators: ");
        }
    }
    return found > 0 ? 1 : 0;
}

} // namespace

int g1(Matrix& m) {
    return generators(m, false);
}

int g2(Matrix& m) {
    return generators(m, true);
}
