// The orders a walk gives, held, and their comparison: for the tests of the
// walk on its own and cut by laws.
#pragma once

#include "producer/matgen_orders.h"

#include <algorithm>
#include <vector>

// Every order the walk gives, in order, with threads from the start however
// short the walk.
inline std::vector<Order> orders_walked(OrderWalk walk) {
    walk.serial = {};
    std::vector<Order> orders;
    walk_orders(walk, [&](const Order& o) { orders.push_back(o); });
    return orders;
}

// The same orders in the same order, each numbered alike.
inline bool same_orders(const std::vector<Order>& a, const std::vector<Order>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].n != b[k].n || !std::equal(a[k].above, a[k].above + a[k].n, b[k].above))
            return false;
    return true;
}
