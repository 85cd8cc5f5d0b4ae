// The command line of the pair programs: [-j N] [-r RES/MOD] [-q] FILE.
#pragma once

#include "RM_pairs.h"

// Fills the options and returns the file path; anything else than exactly one
// path, or an option value out of range, ends through Abort with the synopsis.
const char* pair_command_line(int argc, char** argv, const char* synopsis, PairOptions& options);
