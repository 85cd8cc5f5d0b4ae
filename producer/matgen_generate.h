// A whole matgen run: every size asked for, its orders grown and handed over
// in batches, the matrices over them searched, each written in the stream's
// order.
#pragma once

#include "output/RM_output.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"
#include "record/RM.h"

#include <cstddef>
#include <cstdint>
#include <functional>

struct GenerateRun {
    int low = 2, high = 4; // the sizes
    OrderKind orders = OrderKind::lattice;
    // The orders alone, each as a matrix with its maximal elements designated
    // and a -> b = b.
    bool orders_only = false;
    int threads = 1;
    int residue = 0, modulus = 1; // -r: the parts kept
    bool count = false;           // only count: `write` is never called
    bool progress = false;        // a progress line on a terminal's standard error
    // Writes one matrix, with its number in the run, one at a time in the
    // stream's order.
    std::function<void(const Matrix& made, long long number)> write;
    // Where not empty, writes for the orders alone matrices in a row that
    // each follow one of their size: for each, the bytes that
    // append_stream_entries makes from the order level down, made on the
    // thread that found the order. The first matrix of each size goes to
    // `write`.
    std::function<void(const std::uint8_t* bytes, std::size_t length, long long matrices)>
        write_bytes;
    // Called when a size is done, with its number of matrices, after the
    // progress line is cleared.
    std::function<void(int n, long long matrices)> size_done;
};

// Runs the producer over `header` (the stream's header, from
// generation_header). Returns the number of matrices.
long long generate(const Generation& g, const GenerateRun& run, Matrix& header);

// The same, writing every matrix to standard output in the print mode, then
// the mode's trailer.
long long write_generated(const Generation& g, GenerateRun run, Matrix& header, PrintMode mode);
// The same, counting only: "N elements: K matrices" for each size, and the
// total.
long long count_generated(const Generation& g, GenerateRun run, Matrix& header);
