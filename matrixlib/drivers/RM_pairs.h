// The pair driver: every ordered pair of matrices of one file, related pairs
// reported one line each, in the order (1, 1), (1, 2), ..., (n, n).
#pragma once

#include "record/RM.h"

#include <cstddef>
#include <functional>
#include <vector>

struct PairOptions {
    int threads = 0; // 0: every available core
    int residue = 0; // only outer matrices whose number is residue modulo modulus
    int modulus = 1;
    bool progress = false; // a progress line on standard error
    bool end_mark = false; // a complete run ends with "# complete: P pairs"
};

// Evaluates every selected outer matrix (a row) against every matrix of the
// file: 1 related, 0 not, -1 stop (and nothing after it).
// - The related pairs are printed as "LABEL mI mJ", in whole lines only. A
//   run that is killed leaves no cut line. With end_mark, a complete run says
//   so at the end.
// - Rows are evaluated a block at a time, so that what a row function learns
//   of each inner matrix serves several rows. It fills results[r] (one entry
//   per matrix) for row outer[r], r < rows.
// - make_block is called once per thread, for a function with state of its
//   own.
using BlockFn = std::function<void(const std::size_t* outer, std::size_t rows,
                                   std::vector<signed char>* results)>;
void run_pair_rows(std::size_t matrices, const std::function<BlockFn()>& make_block,
                   const char* label, const PairOptions& options);
