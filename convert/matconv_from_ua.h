// UACalc algebra files into a matrix stream.
#pragma once

#include "convert/matconv_foreign.h"

#include <cstddef>
#include <cstdio>
#include <string>

// The <algebra> element of text[from, to): what is wrong with it, or empty.
std::string parse_ua_algebra(const std::string& text, std::size_t from, std::size_t to,
                             ForeignAlgebra& a);

// Every algebra of the input into the stream on standard output. A fault
// ends through Abort naming the line; an input without an algebra too.
void stream_from_ua(FILE* in);
