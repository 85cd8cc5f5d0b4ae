// Tables derived while reading: join and meet from the order, the truth element
// from the designated set, fusion from the implication.
#pragma once

#include "record/RM.h"

void derive_lattice(Matrix& m);
void derive_truth(Matrix& m);
void derive_fusion(Matrix& m);
