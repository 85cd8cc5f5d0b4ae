// The homomorphism searches and the pair driver as first described: the first
// map found by trying the lowest unassigned element's images in ascending
// order, accepted once one pass of propagation completes it, and the file read
// again for every outer matrix. Kept as the baseline of the benchmarks and to
// show, in the tests, the pairs it reports without a homomorphism.
#pragma once

#include "record/RM.h"

namespace literal {

int homomorphism(const Matrix& source, const Matrix& target, int* map);
int nt_homomorphism(const Matrix& source, const Matrix& target, int* map);
int mapped_onto(const Matrix& source, const Matrix& target, int* map);
int injected_into(const Matrix& source, const Matrix& target, int* map);

int homo(Matrix& source, Matrix& target);
int nt_homo(Matrix& source, Matrix& target);
int epimorphic_image(Matrix& source, Matrix& target);
int embedding(Matrix& source, Matrix& target);

// Reads the file once as the outer sequence and once more for every outer
// matrix as the inner sequence.
void relatemats(Relation relation, const char* path, const char* label);

} // namespace literal
