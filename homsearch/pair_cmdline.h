// The command line of the pair programs: [-j N] [-r RES/MOD] [-q] FILE.
#pragma once

#include "RM_pairs.h"

// Fills the options and returns the file path; anything else than exactly one
// path, or an option value out of range, ends through Abort with the synopsis.
const char* pair_command_line(int argc, char** argv, const char* synopsis, PairOptions& options);

// The options part of the pair programs' --help.
#define PAIR_OPTIONS_USAGE                                                                         \
    "  -j N        use N threads (default: every core); the output is the same\n"                  \
    "  -r RES/MOD  only the outer matrices whose number is RES modulo MOD\n"                       \
    "  -q          no progress line on a terminal's standard error\n"                              \
    "  --help      show this text;  --version  show the version\n"
