// The orders of matgen, one per isomorphism class, each numbered along a
// linear extension (an element's number is below the numbers of the
// elements above it).
#pragma once

#include "RM.h"

#include <cstdint>
#include <vector>

enum class OrderKind { chain, lattice, distributive, poset };

// above[x], bit y: x <= y.
struct Order {
    int n = 0;
    std::uint32_t above[MAXEL];
};

// Every order of the kind on n elements (1 to 16), one of each isomorphism
// class, in a fixed order (the same on every run and number of threads),
// found on `threads` threads.
std::vector<Order> orders_up_to_isomorphism(OrderKind kind, int n, int threads = 1);
