// Matrices in and out of the formats the field's other tools use.
#pragma once

#include "RM.h"

#include <cstdio>

// UACalc's XML algebra format: a list of algebras, one per matrix.
void ua_begin(FILE* out);
// False when an operation the suite uses was left out for a missing value.
bool ua_matrix(const Matrix& m, FILE* out);
void ua_end(FILE* out);

// JSON Lines: one object per matrix with every table and the derived ones.
void json_matrix(const Matrix& m, FILE* out);

// A Graphviz Hasse diagram per matrix.
void dot_matrix(const Matrix& m, FILE* out);

// JSON Lines (as json_matrix writes them; derived tables may be absent) into a
// matrix stream on standard output. Stops through Abort on bad input, naming
// the line, after closing the stream written so far.
void stream_from_json(FILE* in);
