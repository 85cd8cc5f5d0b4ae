// Two records compared level by level: where their entries part, and whether
// one stream can hold both.
#pragma once

#include "record/RM.h"

// The highest level at which `now` has another entry than `before` (two
// matrices of one header): L_SIZ for another size, else the first level whose
// table differs, and the deepest level when none does (a second leaf equal to
// the first). A writer of matrices that were not read in this order (a
// renumbered matrix, a joined stream) gives forget_written_below this level.
int highest_changed_level(const Matrix& before, const Matrix& now);

// Whether two records were read under one header: the same flags and the
// same connectives (arity and name), so one stream can hold both.
bool same_header(const Matrix& a, const Matrix& b);
