// The operations of a matrix that congruences, subalgebras and homomorphisms
// must respect, gathered once per matrix so that the searches loop over plain
// tables: the unary ones (negation, necessity, unary connectives) and the
// binary ones (implication, meet and join, fusion, binary connectives), each in
// the order the algorithms take them.
#pragma once

#include "RM.h"

struct Ops {
    int nun = 0;
    const int* un[2 + MAXCON];
    int nbin = 0;
    const int (*bin[4 + MAXCON])[MAXEL];
    // Some table holds an entry that is not an element (a missing join, meet
    // or fusion); such an entry imposes nothing.
    bool partial = false;
};

// Binary tables in the order of the congruence steps: implication, meet, join,
// fusion, binary connectives.
// `find_partial` false leaves `partial` unset, for callers that skip entries
// that are not elements anyway.
inline Ops congruence_ops(const Matrix& m, bool find_partial = true) {
    Ops o;
    if (has_neg(m)) o.un[o.nun++] = m.neg;
    if (has_box(m)) o.un[o.nun++] = m.box;
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 1) o.un[o.nun++] = m.conmon[c];
    o.bin[o.nbin++] = m.aro;
    if (has_lat(m)) {
        o.bin[o.nbin++] = m.meet;
        o.bin[o.nbin++] = m.join;
    }
    if (has_fus(m)) o.bin[o.nbin++] = m.fus;
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 2) o.bin[o.nbin++] = m.condy[c];
    for (int t = 1; find_partial && t < o.nbin && !o.partial; ++t)
        for (int x = 0; x <= m.siz && !o.partial; ++x)
            for (int y = 0; y <= m.siz; ++y)
                if (!is_element(m, o.bin[t][x][y])) {
                    o.partial = true;
                    break;
                }
    return o;
}
