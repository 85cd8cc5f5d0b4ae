// Tables derived while reading: join and meet from the order, the truth element
// from the designated set, fusion from the implication.
#pragma once

#include "RM.h"

#include <cstdint>

void derive_lattice(Matrix& m);
void derive_truth(Matrix& m);
void derive_fusion(Matrix& m);

// Bit k of up_set(m, x) is set when x <= k (a nonzero order entry).
std::uint32_t up_set(const Matrix& m, int x);
