// The selection driver, as programs call it: read a stream, ask a predicate
// about every matrix, print the accepted ones in a print mode, and close the
// output with the mode's trailer.
#pragma once

#include "output/RM_output.h"
#include "reader/RM_input.h"
#include "record/RM.h"

#include <cstdint>
#include <functional>
#include <vector>

// Called once the header is read, before the first matrix. An empty stream
// without a header gets no call.
using HeaderHook = void (*)(const Matrix& header);

// How many matrices a run read and kept.
struct SelectTotals {
    long long read = 0;
    long long written = 0;
};

// Reads a matrix stream from standard input, asks the predicate about every
// matrix and prints the accepted ones in the print mode, then the mode's
// trailer.
void selectmats(Predicate predicate, PrintMode mode);

// The same on `threads` threads (1: selectmats itself), for a predicate that
// reads nothing but its matrix. The output is the same byte for byte.
// `fusion` says which fusions the predicate reads; the plain-text and LaTeX
// modes read every one.
SelectTotals selectmats_threads(Predicate predicate, PrintMode mode, int threads,
                                HeaderHook hook = nullptr, FusionUse fusion = FusionUse::always);

// A selection whose verdict depends on the matrices before it (isosel: is
// this matrix's class new?).
// - `judge` reads nothing but its matrix and leaves what it finds in
//   `found`. It runs on any thread and carries the cost.
// - `decide` takes the matrices in stream order on one thread, each with what
//   judge found in it. It gives the verdict (1, 0 or -1) and may label the
//   matrix.
// - `print`, when set, writes an accepted matrix in place of increment_ok and
//   printmat, and keeps its own written counters.
struct StagedPredicate {
    std::function<void(Matrix& m, std::vector<std::uint8_t>& found)> judge;
    std::function<int(Matrix& m, const std::vector<std::uint8_t>& found)> decide;
    std::function<void(Matrix& m, const std::vector<std::uint8_t>& found, PrintMode mode)> print;
};
// Runs a staged predicate over `in`: on one thread, or on `threads` where
// judge costs more than a hand-over. The output is the same either way. The
// trailer of the mode follows (none in mode 0). Returns true when decide
// stopped the run; a fault is left in `in`.
bool select_staged(Input& in, const StagedPredicate& staged, PrintMode mode, int threads);
