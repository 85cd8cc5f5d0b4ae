// Matrix streams that share one header joined into one stream, in the order
// given, with a choice of their matrices.
#pragma once

#include "record/RM.h"

#include <vector>

struct JoinOptions {
    int low = 2, high = MAXEL;      // only the matrices of low to high elements
    long long first = 1, last = -1; // only the positions first to last (-1: the end)
    int residue = 0, modulus = 1;   // only the positions that are residue modulo modulus
    bool count = false;             // write only the number of matrices kept
    bool by_size = false;           // write only the number of each size, and the total
};

// Joins the files ("-" for standard input) on standard output. A file that
// cannot be read, a malformed one or one of another header ends the program
// through Abort, after the stream written so far is closed.
void join_streams(const std::vector<const char*>& files, const JoinOptions& options);

// Ends the program through Abort when one of the files is standard output
// itself, which would be read while it grows.
void refuse_output_as_input(const std::vector<const char*>& files);
