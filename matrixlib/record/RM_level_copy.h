// The copy of a matrix's levels from one record to another.
#pragma once

#include "record/RM.h"

// Copies the header (flags and connectives), the size and every level's
// table, each at the size, from one record to another; derived tables,
// counters and the label are left as they were.
void copy_levels(const Matrix& from, Matrix& to);
