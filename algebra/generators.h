// The generator predicates of seedsel and anchorsel.
#pragma once

#include "record/RM.h"

// 1 when some element alone (with the constants) generates the algebra; the
// generators go into the label.
int g1(Matrix& m);

// As g1, with the truth element t_elem in the set from the start when t_ok is
// set and the matrix has a designated element.
int g2(Matrix& m);
