// The written counters of accepted matrices: the update that raises them,
// and the steps that replay them for matrices that were not read in order.
#pragma once

#include "record/RM.h"
#include "record/RM_levels.h"

// The written-counter update of an accepted matrix: the highest level whose
// written counter is 0 and every level below it get 1, and its parent's
// counter (if the parent has one) is raised; with no counter 0 the deepest is
// raised. After it each written counter is the position of its level's entry
// among the accepted entries under the current parent entry.
// Inline for its common case, a raised deepest counter; the rest is
// increment_new_levels.
void increment_new_levels(Matrix& m);
inline void increment_ok(Matrix& m) {
    long long& deepest = written_counter(m, deepest_level(m));
    if (deepest != 0)
        ++deepest;
    else
        increment_new_levels(m);
}

// Zeroes the written counters of every level below `level`, as the reader does
// while it reads the new entries of those levels; with increment_ok after it,
// this replays the written counters of a stream whose matrices come from
// elsewhere.
void forget_written_below(Matrix& m, int level);

// The written counters of every level, from one record to another.
void copy_written_counters(const Matrix& from, Matrix& to);
