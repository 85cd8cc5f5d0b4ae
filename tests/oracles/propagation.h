// One pass of map propagation, step by step in the order of the operations:
// the propagation of the first, literal search, which the tests and the
// benchmarks keep as the baseline.
#pragma once

#include "record/RM.h"

// Partial map: entry x (0..source siz) is the image of x, or -1.

// One pass of the unary (binary) step over one table of each matrix, in place.
// Returns 0 on a conflict, leaving what it assigned before it in the map.
int monprop(const Matrix& source, const int* source_table, const int* target_table, int* map);
int dyprop(const Matrix& source, const int (*source_table)[MAXEL], const int (*target_table)[MAXEL],
           int* map);

// One pass of every step over the operations a homomorphism respects. On a
// conflict returns 0 and leaves the map as it was.
int propagated(const Matrix& source, const Matrix& target, int* map);

void copy_h(const Matrix& source, const int* from, int* to);
