// The search over compact tables, shared by the relations and the batch
// evaluation of the pair programs.
#pragma once

#include "RM_pairs.h"
#include "hom_algebra.h"

enum class HomKind { any, nonconstant, onto, injective };

// True when the complete map commutes with every operation of the views.
bool commutes(const HomView& s, const HomView& t, const int* h);

// Extends the partial map (entries 0..s.n-1, -1 for none) to a complete map of
// the kind; on failure the map is unchanged.
bool find_map(const HomInfo& s, const HomInfo& t, HomKind kind, int* map);

// The pair programs: every ordered pair of the file with a map of the kind,
// from tables built once per matrix.
void relate_file_hom(HomKind kind, const char* path, const char* label, const PairOptions& options);
