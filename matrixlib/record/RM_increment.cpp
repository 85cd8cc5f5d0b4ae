#include "record/RM_increment.h"
#include "record/RM_levels.h"

// The reader zeroes the written counters of every level below a new entry,
// so the counters that are 0 are those of the levels below some level; the
// deepest is 0 here, so the first of them is found from the top.
void increment_new_levels(Matrix& m) {
    int level = level_below(m, L_SIZ);
    while (level != L_NONE && written_counter(m, level) != 0) level = level_below(m, level);
    int parent = level_above(m, level);
    if (parent != L_SIZ) ++written_counter(m, parent);
    for (; level != L_NONE; level = level_below(m, level)) written_counter(m, level) = 1;
}

void forget_written_below(Matrix& m, int level) {
    for (int below = level_below(m, level); below != L_NONE; below = level_below(m, below))
        written_counter(m, below) = 0;
}

void copy_written_counters(const Matrix& from, Matrix& to) {
    to.negno_out = from.negno_out;
    to.ordno_out = from.ordno_out;
    to.desno_out = from.desno_out;
    to.matno_out = from.matno_out;
    to.boxno_out = from.boxno_out;
    for (int i = 0; i < from.ncon; ++i) to.plusno_out[i] = from.plusno_out[i];
}
