// The generator predicates of seedsel and anchorsel.
#pragma once

#include "record/RM.h"

#include <cstdint>

// The elements that alone (with the constants, and t when `with_t` is set
// and the matrix has it) generate the algebra, as a bit set.
std::uint32_t generator_set(const Matrix& m, bool with_t);

// 1 when some element alone (with the constants) generates the algebra; the
// generators go into the label.
int g1(Matrix& m);

// As g1, with the truth element t_elem in the set from the start when t_ok is
// set and the matrix has a designated element.
int g2(Matrix& m);
