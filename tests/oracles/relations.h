// The searches and relations of the pair programs on two records, and a pair
// driver over any relation: thin layers over the one search and the one pair
// engine, for the tests, the fuzz targets and the benchmarks.
#pragma once

#include "drivers/RM_pairs.h"
#include "record/RM.h"

// Searches for a complete map that commutes with every operation and meets the
// search's condition; on success the map holds it (the images it held on entry
// among them) and the result is 1; else 0 and the map is unchanged.
int homomorphism(const Matrix& source, const Matrix& target, int* map);
int nt_homomorphism(const Matrix& source, const Matrix& target, int* map);
int mapped_onto(const Matrix& source, const Matrix& target, int* map);
int injected_into(const Matrix& source, const Matrix& target, int* map);

// 1 when the two matrices have the same header shape and a map of the
// relation's kind leads from the source (outer) into the target (inner).
int homo(Matrix& source, Matrix& target);
int nt_homo(Matrix& source, Matrix& target);
int epimorphic_image(Matrix& source, Matrix& target);
int embedding(Matrix& source, Matrix& target);

// Every ordered pair of matrices of the file, as records, through the
// relation: one line "LABEL mI mJ" per related pair, in file order; a -1
// stops the run.
void relate_records(Relation relation, const char* path, const char* label,
                    const PairOptions& options);
