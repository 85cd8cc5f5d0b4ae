// The congruence generation and irreducibility test written out step by step,
// the slow way: the oracle of the tests and the baseline of the benchmarks.
#pragma once

#include "record/RM.h"

namespace literal {

void adjust(const Matrix& m, int labels[MAXEL], int old_label, int new_label);
int monex(const Matrix& m, const int table[MAXEL], int a, int b, int labels[MAXEL]);
int dyex(const Matrix& m, const int table[MAXEL][MAXEL], int a, int b, int labels[MAXEL]);
int extended(const Matrix& m, int labels[MAXEL], int a, int b);
int non_degenerate(const Matrix& m, int a, int b, int labels[MAXEL]);
int orthogonal(const Matrix& m, const int labels[2 * MAXEL]);
int si(Matrix& m);

} // namespace literal
