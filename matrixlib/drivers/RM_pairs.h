// The pair driver: every ordered pair of matrices of one file, related pairs
// reported one line each, in the order (1, 1), (1, 2), ..., (n, n).
#pragma once

#include "RM.h"

#include <cstddef>
#include <functional>
#include <vector>

struct PairOptions {
    int threads = 0; // 0: every available core
    int residue = 0; // only outer matrices whose number is residue modulo modulus
    int modulus = 1;
    bool progress = false; // a progress line on standard error
};

struct CommandLine;
// The options of a pair program's command line.
PairOptions pair_options(const CommandLine& line);

// Every selected outer matrix (a row) evaluated against every matrix of the
// file by a row function, 1 related, 0 not, -1 stop (and nothing after it);
// the related pairs are printed as "LABEL mI mJ". make_row is called once per
// thread for a row function with state of its own.
using RowFn = std::function<void(std::size_t outer, std::vector<signed char>& results)>;
void run_pair_rows(std::size_t matrices, const std::function<RowFn()>& make_row, const char* label,
                   const PairOptions& options);
