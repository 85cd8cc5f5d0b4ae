// The search of one size of a matgen run and the writing of what it finds,
// on one thread or several, in the same order whatever the threads.
#pragma once

#include "RM.h"
#include "matgen_orders.h"
#include "matgen_search.h"

#include <functional>
#include <vector>

struct SizeRun {
    const Generation* g = nullptr;
    const Matrix* header = nullptr;
    const std::vector<Order>* orders = nullptr;
    int threads = 1;
    int residue = 0, modulus = 1; // -r
    bool count = false;           // only count: `counted`, never `write`
    // Writes one matrix: on the calling thread, or on a worker in the turn of
    // its part, never two at once.
    std::function<void(const Matrix&)> write;
    // With `count`: the matrices of a part, on the calling thread in order.
    std::function<void(long long)> counted;
    // The progress line, on the calling thread: the orders whose parts are
    // all written.
    std::function<void(std::size_t)> beat;
};

void run_size(const SizeRun& run);
