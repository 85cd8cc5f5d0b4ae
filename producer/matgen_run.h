// The search of one size of a matgen run and the writing of what it finds,
// on one thread or several, in the same order whatever the threads.
#pragma once

#include "producer/matgen_orders.h"
#include "producer/matgen_parts.h"
#include "producer/matgen_search.h"
#include "record/RM.h"

#include <functional>
#include <vector>

// A size is searched in batches of its orders as they are grown, so that
// what is held is a batch, not the size's orders (16,873,364 lattices of 14
// elements, 68 bytes each).
struct SizeRun {
    const Generation* g = nullptr;
    const Matrix* header = nullptr;
    const std::vector<Order>* orders = nullptr; // the batch
    // The size's orders, or while they are still being grown a lower bound
    // of 256 or more: -r cuts units into shares by it.
    std::size_t orders_in_size = 0;
    int threads = 1;
    int residue = 0, modulus = 1; // -r
    bool count = false;           // only count: `counted`, never `write`
    // Writes one matrix: on the calling thread, or on a worker in the turn of
    // its part, never two at once.
    std::function<void(const Matrix&)> write;
    // With `count`: the matrices of a part, on the calling thread in order.
    std::function<void(long long)> counted;
    // The progress line, on the calling thread: the orders of the size
    // whose parts are all written.
    std::function<void(std::size_t)> beat;
};

// What the batches of a size hand on to the next: where the parts are (the
// parts of -r are numbered across the size) and the orders searched.
struct SizeState {
    PartSource parts;
    bool begun = false;
    std::size_t orders_before = 0;
    // What an order of the size has cost the threads so far (0: not
    // measured yet): it sizes the runs of orders handed to a thread.
    double order_ns = 0;
};

// Searches a batch, the next of the size.
void run_size(const SizeRun& run, SizeState& state);
