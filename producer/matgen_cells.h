// The tables matgen searches below the designated set, laid out as one row
// of cells: the negation when the axioms alone decide it (-N any), the
// implication, the necessity and each connective of the command line, then
// the fusion when the implication must be residuated. Every cell but the
// fusion's is written; the fusion is the implication's, derived again.
#pragma once

#include "record/RM.h"

#include <cstdint>

struct Cells {
    int n = 0;
    // The first cell of each table; -1 for a table not searched.
    int neg = -1;
    int aro = 0;
    int box = -1;
    int fus = -1;
    int ncon = 0;
    int con[MAXCON] = {};
    int conarity[MAXCON] = {};
    int stored = 0; // the cells written: all before the fusion's
    int count = 0;  // every cell
};

// What a cell is: its table and arguments.
enum class CellTable : std::uint8_t { neg, aro, box, con, fus };
struct CellAt {
    CellTable table;
    std::uint8_t con; // for CellTable::con
    std::uint8_t x, y;
};

struct Generation;

Cells cells_for(const Generation& g, int n);
CellAt cell_at(const Cells& c, int cell);

// The stored cells of m, one byte each, into `to`; and back.
void store_cells(const Cells& c, const Matrix& m, std::uint8_t* to);
void load_cells(const Cells& c, const std::uint8_t* from, Matrix& m);
