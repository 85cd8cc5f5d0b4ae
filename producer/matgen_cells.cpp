/*
 * Numbers the searched tables' cells in one row and translates between cell numbers, places in a
 * matrix and bytes. cells_for assigns the first cell of each table, and cell_at and each_stored
 * rely on those starts. Storing and loading share one walk, so a row written under a layout must
 * be read back under the same one.
 */
#include "producer/matgen_cells.h"

#include "producer/matgen_generation.h"

Cells cells_for(const Generation& g, int n) {
    Cells c;
    c.n = n;
    int at = 0;
    if (g.negations == NegationKind::any) {
        c.neg = at;
        at += n;
    }
    c.aro = at;
    at += n * n;
    if (g.necessity) {
        c.box = at;
        at += n;
    }
    c.ncon = static_cast<int>(g.connectives.size());
    for (int i = 0; i < c.ncon; ++i) {
        const int arity = g.connectives[static_cast<std::size_t>(i)].arity;
        c.con[i] = at;
        c.conarity[i] = arity;
        // For n = 3 with a necessity, one binary connective and no searched negation, aro starts
        // at 0, box at 9 and con[0] at 12, so stored is 21; a fusion would take 21 to 29.
        at += arity == 0 ? 1 : arity == 1 ? n : n * n;
    }
    c.stored = at;
    bool reads_fusion = false;
    for (const Formula& f : g.axioms) reads_fusion = reads_fusion || f.uses_fus;
    // A formula that reads the fusion is defined only where it residuates.
    if (g.residuated || reads_fusion) {
        c.fus = at;
        at += n * n;
    }
    c.count = at;
    return c;
}

// Tests the tables from the last to the first, so reaching a table's start is enough to be in it;
// the caller keeps cell within 0 to count - 1. With n = 3 and aro at 0, cell 7 is row 2, column 1.
CellAt cell_at(const Cells& c, int cell) {
    const int n = c.n;
    auto at = [](CellTable t, int con, int x, int y) {
        return CellAt{t, static_cast<std::uint8_t>(con), static_cast<std::uint8_t>(x),
                      static_cast<std::uint8_t>(y)};
    };
    if (c.fus >= 0 && cell >= c.fus)
        return at(CellTable::fus, 0, (cell - c.fus) / n, (cell - c.fus) % n);
    for (int i = c.ncon - 1; i >= 0; --i)
        if (cell >= c.con[i]) {
            const int k = cell - c.con[i];
            return c.conarity[i] == 2 ? at(CellTable::con, i, k / n, k % n)
                                      : at(CellTable::con, i, k, 0);
        }
    if (c.box >= 0 && cell >= c.box) return at(CellTable::box, 0, cell - c.box, 0);
    if (cell >= c.aro) return at(CellTable::aro, 0, (cell - c.aro) / n, (cell - c.aro) % n);
    // Reached only when aro is above 0, that is, when the negation has cells.
    return at(CellTable::neg, 0, cell - c.neg, 0);
}

namespace {

// Calls f(cell, place) for each stored cell, its place in m.
template <typename M, typename F> void each_stored(const Cells& c, M& m, F&& f) {
    const int n = c.n;
    if (c.neg >= 0)
        for (int x = 0; x < n; ++x) f(c.neg + x, m.neg[x]);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) f(c.aro + x * n + y, m.aro[x][y]);
    if (c.box >= 0)
        for (int x = 0; x < n; ++x) f(c.box + x, m.box[x]);
    for (int i = 0; i < c.ncon; ++i) {
        if (c.conarity[i] == 0) f(c.con[i], m.connull[i]);
        if (c.conarity[i] == 1)
            for (int x = 0; x < n; ++x) f(c.con[i] + x, m.conmon[i][x]);
        if (c.conarity[i] == 2)
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) f(c.con[i] + x * n + y, m.condy[i][x][y]);
    }
}

} // namespace

void store_cells(const Cells& c, const Matrix& m, std::uint8_t* to) {
    each_stored(c, m, [&](int cell, const int& v) { to[cell] = static_cast<std::uint8_t>(v); });
}

// Tables without stored cells, the fusion and the size keep what m already held.
void load_cells(const Cells& c, const std::uint8_t* from, Matrix& m) {
    each_stored(c, m, [&](int cell, int& v) { v = from[cell]; });
}
