// Matrices of a pair file kept in memory at their real size: only the tables
// the header has, n or n*n values each, unpacked into a full record when a
// relation needs one.
#pragma once

#include "record/RM.h"

#include <vector>

struct PackedFile {
    // Flags, ncon, conarity and conname of the file (the rest unused); none
    // for a store of single matrices that takes its header from elsewhere.
    std::unique_ptr<Matrix> header;
    std::vector<int> pool;
    std::vector<std::size_t> start; // where each matrix begins in pool
    bool derived = true;            // the derived tables are kept too
};

void pack_matrix(PackedFile& file, const Matrix& m);
// The matrix with only the tables of the levels from `from` down (its
// counters always): unpacked over the matrix before it in a run, where
// every level above `from` is the same, it gives the matrix whole.
void pack_levels(PackedFile& file, const Matrix& m, int from);
// The header fields, once per record.
void unpack_header(const PackedFile& file, Matrix& m);
// The tables and counters of matrix k (those it was packed with); the
// header must be in m already.
void unpack_matrix(const PackedFile& file, std::size_t k, Matrix& m);
