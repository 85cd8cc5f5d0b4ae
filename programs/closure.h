// Subalgebra closure and the generator predicates of seedsel and anchorsel.
#pragma once

#include "RM.h"

// The set being built: got[e] is 1 when e is in it; tot_got counts its
// elements. Shared by try_element and the predicates; not re-entrant.
extern thread_local int got[MAXEL];
extern thread_local int tot_got;

// Adds a to the set together with everything the operations produce from the
// set. An entry that is not an element (a missing bound) adds nothing.
void try_element(const Matrix& m, int a);

// 1 when some element alone (with the constants) generates the algebra; the
// generators go into the label.
int g1(Matrix& m);

// As g1, with the truth element t_elem in the set from the start when t_ok is
// set and the matrix has a designated element.
int g2(Matrix& m);
