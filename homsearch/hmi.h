// Homomorphisms between matrices: partial maps, their one-pass propagation,
// the searches for complete maps and the relations of the pair programs.
#pragma once

#include "RM.h"

// Partial map: entry x (0..source siz) is the image of x, or -1.

// One pass of the unary (binary) step over one table of each matrix, in place.
// Returns 0 on a conflict, leaving what it assigned before it in the map.
int monprop(const Matrix& source, const int* source_table, const int* target_table, int* map);
int dyprop(const Matrix& source, const int (*source_table)[MAXEL], const int (*target_table)[MAXEL],
           int* map);

// One pass of every step over the operations a homomorphism respects. On a
// conflict returns 0 and leaves the map as it was.
int propagated(const Matrix& source, const Matrix& target, int* map);

void copy_h(const Matrix& source, const int* from, int* to);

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

// True when the complete map commutes with every operation that takes part.
bool is_homomorphism(const Matrix& source, const Matrix& target, const int* map);
