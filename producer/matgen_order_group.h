// A generating set of an order's automorphism group, found without listing
// the group: an antichain of 16 elements has 16! automorphisms and 15
// generators here.
#pragma once

#include "producer/matgen_orders.h"

#include <vector>

// Generators of the automorphisms of o (none for a rigid order): with the
// identity they generate every automorphism.
std::vector<Perm> automorphism_generators(const Order& o);

// How t fares in o against the elements `tied` (t not one of them) by o's
// partition refined until the elements of each cell have as many elements
// below and above them in every cell, the cells in an order that no
// renumbering changes: `behind` when one of them ends in a later cell than
// t, else `left`, those of them in t's cell that no automorphism sends t to
// (one path search for each, not the whole group).
struct Rivals {
    bool behind = false;
    std::uint32_t left = 0;
};
Rivals rivals_of(const Order& o, int t, std::uint32_t tied);
