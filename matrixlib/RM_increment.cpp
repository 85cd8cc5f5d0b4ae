// The written-counter update: after it, each written counter is the position of
// its level's entry among the accepted entries under the current parent entry.
#include "RM.h"
#include "RM_input.h"

void increment_ok(Matrix& m) {
    int i = 0;
    while (i < m.ncon && m.plusno_out[i] != 0) ++i;
    for (int k = i; k < m.ncon; ++k) m.plusno_out[k] = 1;
    if (i > 0) {
        ++m.plusno_out[i - 1];
        return;
    }
    if (has_box(m)) {
        if (m.boxno_out != 0) {
            ++m.boxno_out;
            return;
        }
        m.boxno_out = 1;
    }
    if (m.matno_out != 0) {
        ++m.matno_out;
        return;
    }
    if (m.desno_out != 0) {
        ++m.desno_out;
        m.matno_out = 1;
        return;
    }
    if (m.ordno_out != 0) {
        ++m.ordno_out;
        m.desno_out = m.matno_out = 1;
        return;
    }
    if (has_neg(m)) ++m.negno_out;
    m.ordno_out = m.desno_out = m.matno_out = 1;
}

void forget_written_below(Matrix& m, int level) {
    if (level < L_NEG) m.negno_out = 0;
    if (level < L_ORD) m.ordno_out = 0;
    if (level < L_DES) m.desno_out = 0;
    if (level < L_ARO) m.matno_out = 0;
    if (level < L_BOX) m.boxno_out = 0;
    for (int i = 0; i < m.ncon; ++i)
        if (level < L_CON + i) m.plusno_out[i] = 0;
}
