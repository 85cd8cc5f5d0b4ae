// What the three printer families share, internal to the output: the print
// counters that printmat loads, how far up a matrix is printed, its number,
// and the families' entry points.
#pragma once

#include "record/RM.h"
#include "record/RM_levels.h"
#include "output/RM_output.h"

#include <cstdio>

// Print counters: module state, reloaded by every printmat.
extern long long pnegno, pordno, pdesno, pmatno, pboxno;
extern long long pmatplus[MAXCON];

// The print counter of a level below the size.
inline long long print_counter_of(int level) {
    switch (level) {
    case L_NEG:
        return pnegno;
    case L_ORD:
        return pordno;
    case L_DES:
        return pdesno;
    case L_ARO:
        return pmatno;
    case L_BOX:
        return pboxno;
    default:
        return pmatplus[level - L_CON];
    }
}

// The highest level printed: from the deepest level up while its print
// counter is 1, or every level when singlematrix is set.
int highest_printed(const Matrix& m);
// The same, calling `climbed()` at every step up (the stream writer closes a
// level there).
template <typename Climbed> int highest_printed(const Matrix& m, Climbed&& climbed) {
    if (singlematrix == 1) {
        for (int level = deepest_level(m); level != L_SIZ; level = level_above(m, level)) climbed();
        return L_SIZ;
    }
    return climb_while_one(m, print_counter_of, climbed);
}

// The dotted number of a printed level: the number of elements, then the
// print counters from the level below the size down to `level`.
void level_number(const Matrix& m, int level, FILE* stream);

// Print mode 1: plain-text tables.
void pu_print(const Matrix& m, FILE* stream);

// Print mode 2: the matrix stream.
void write_header(const Matrix& m);
// The end marks that close the stream after the last matrix; everything
// written in this mode is on standard output after it.
void uend_print(const Matrix& m);
void uu_print(const Matrix& m);
// Most matrices of a stream bring a new entry of the deepest level only, and
// nothing else is written for them: that entry alone, without the print
// counters loaded or the climb. False, with nothing written, for any other
// matrix (the first of the stream among them).
bool uu_print_deepest(Matrix& m, int print_counter);
// Hands what the stream writer holds to standard output's buffer.
void flush_stream_writer();

// Print mode 3: the LaTeX document.
void tex_header();
void tex_uprint(const Matrix& m);
void tex_mystuff(const Matrix& m);
