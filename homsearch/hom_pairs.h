// The pair programs: every ordered pair of matrices of one file joined by a
// map of a kind, from tables and invariants built once per matrix.
#pragma once

#include "RM_pairs.h"
#include "hom_search.h"

void relate_file_hom(HomKind kind, const char* path, const char* label, const PairOptions& options);
