// Canonical numberings through nauty (built only where nauty is installed),
// for the benchmark of canonical forms.
#pragma once

#include "algebra/canonical.h"

// number[x]: x's place; a linear extension of the order, canonical for the
// class. False when nauty reported an error.
bool nauty_canonical(const IsoTables& t, std::uint8_t* number);
