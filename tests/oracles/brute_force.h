// Homomorphisms found by trying every map, written from the definition alone
// (no part of the library's search): the oracle of the search tests.
#pragma once

#include "record/RM.h"

#include <vector>

// True when the complete map g commutes with every operation that takes
// part: a missing source bound imposes nothing, a missing target bound under
// a defined source entry fails.
bool commutes_by_definition(const Matrix& s, const Matrix& t, const std::vector<int>& g);

// Which kinds of map lead from s into t, over all (t.siz+1)^(s.siz+1) maps.
struct MapsThatExist {
    bool any = false, nonconstant = false, onto = false, injective = false;
};
MapsThatExist every_map(const Matrix& s, const Matrix& t);
