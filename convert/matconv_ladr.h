// The interpretations of the LADR model finders, read into a matrix stream
// and written from one.
#pragma once

#include "convert/matconv_foreign.h"
#include "record/RM.h"

#include <cstdio>
#include <string>

// One interpretation(...). in text: what is wrong with it, or empty.
std::string parse_interpretation(const std::string& text, ForeignAlgebra& a);

// Every interpretation of the input into the stream on standard output. A
// fault ends through Abort naming the line; an input without one too.
void stream_from_ladr(FILE* in);

// The LADR interpretation of a matrix, as the model finders print them: the
// same names as the readers take, the order as "le" and the designated set
// as "des".
void ladr_matrix(const Matrix& m, FILE* out);
