// Inverted selection (-x): keeps exactly the matrices a predicate would drop.
#pragma once

#include "record/RM.h"

// The predicate that answers 1 where `predicate` answers anything but 1 and
// -1, and 0 where it answers 1; a -1 still stops. The label of a matrix kept
// so is empty: labels tell why a predicate kept a matrix.
Predicate inverted(Predicate predicate);
