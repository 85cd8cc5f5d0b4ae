// Maps between algebras in which one unary operation alone does anything:
// every binary operation is the same projection in source and target, every
// other unary operation the identity in both. A map then commutes exactly
// when h(f(x)) = g(h(x)), and whether one exists is decided on the functional
// graphs of f and g (cycles with in-trees) instead of by trying images, whose
// number grows as the target's size to the power of the source's.
#pragma once

#include "algebra/hom_info.h"
#include "algebra/hom_search.h"

// -1 when the operations are not of that shape or the kind is neither `any`
// nor `nonconstant`; else 1 with a map of the kind in `map`, or 0 when there
// is none. Reads the source's operation shapes from `s` and the target's
// tables from `t`.
int unary_graph_map(const HomInfo& s, const OpView& t, HomKind kind, int* map);
