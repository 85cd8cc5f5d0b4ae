// The pair programs: every ordered pair of matrices of one file joined by a
// map of a kind, from tables and invariants built once per matrix.
#pragma once

#include "algebra/hom_search.h"
#include "cli/RM_cmdline.h"
#include "drivers/RM_pairs.h"

void relate_file_hom(HomKind kind, const char* path, const char* label, const PairOptions& options);

// The whole of a pair program: its command line ([-j N] [-r RES/MOD] [-q]
// FILE), then every pair of FILE with a map of the kind, one line each
// beginning with the label. Returns the exit status.
int pair_main(int argc, char** argv, const Program<CommandLine>& program, HomKind kind,
              const char* label);
