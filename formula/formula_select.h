// The selection by formulas: a matrix is kept when every plain formula is
// valid in it and every -n formula is not.
#pragma once

#include "formula/formula_file.h"
#include "record/RM.h"

#include <vector>

// The formulas to judge by, before the header is read.
void select_formulas(const std::vector<GivenFormula>& given);
// Compiles them against the stream's header (a header hook of the
// selection driver). A formula that does not compile ends through Abort.
void compile_selected_formulas(const Matrix& header);
// The predicate. A kept matrix that falsifies a -n formula is labelled with
// the first one and its falsifying values.
int taut(Matrix& m);
