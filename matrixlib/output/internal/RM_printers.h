// What the three printer families share, inside the output: a printer's
// counter of a level, how far up a matrix is printed, its number, and the
// families' entry points.
#pragma once

#include "output/RM_output.h"
#include "record/RM.h"
#include "record/RM_levels.h"

#include <cstdio>

// The printer's counter of a level below the size.
inline long long print_counter_of(const Printer& p, int level) {
    switch (level) {
    case L_NEG:
        return p.negno;
    case L_ORD:
        return p.ordno;
    case L_DES:
        return p.desno;
    case L_ARO:
        return p.matno;
    case L_BOX:
        return p.boxno;
    default:
        return p.plus[level - L_CON];
    }
}

// The highest level printed: from the deepest level up while its print
// counter is 1, or every level when the printer's singlematrix is set.
int highest_printed(const Printer& p, const Matrix& m);
// The same, calling `climbed()` at every step up (the stream writer closes a
// level there).
template <typename Climbed>
int highest_printed(const Printer& p, const Matrix& m, Climbed&& climbed) {
    if (p.singlematrix == 1) {
        for (int level = deepest_level(m); level != L_SIZ; level = level_above(m, level)) climbed();
        return L_SIZ;
    }
    return climb_while_one(
        m, [&](int level) { return print_counter_of(p, level); }, climbed);
}

// The dotted number of a printed level: the number of elements, then the
// print counters from the level below the size down to `level`.
void level_number(const Printer& p, const Matrix& m, int level, FILE* stream);

// Print mode 1: plain-text tables.
void pu_print(const Printer& p, const Matrix& m, FILE* stream);

// Print mode 2: the matrix stream.
void write_header(Printer& p, const Matrix& m);
// The end marks that close the stream after the last matrix; everything
// written in this mode is on the printer's descriptor after it.
void uend_print(Printer& p, const Matrix& m);
void uu_print(Printer& p, const Matrix& m);
// Hands what the stream writer holds to the printer's descriptor.
void flush_stream_writer(Printer& p);

// Print mode 3: the LaTeX document.
void tex_header();
void tex_uprint(const Printer& p, const Matrix& m);
void tex_mystuff(const Matrix& m);
