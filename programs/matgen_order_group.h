// A generating set of an order's automorphism group, found without listing
// the group: an antichain of 16 elements has 16! automorphisms and 15
// generators here.
#pragma once

#include "matgen_orders.h"

#include <vector>

// Generators of the automorphisms of o (none for a rigid order): with the
// identity they generate every automorphism.
std::vector<Perm> automorphism_generators(const Order& o);

// cell[x]: where x's cell begins in the order's partition refined until the
// elements of each cell have as many elements below and above them in
// every cell, the cells in an order that no renumbering changes. Elements
// that an automorphism exchanges share a cell.
void refined_cells(const Order& o, std::uint8_t* cell);

// Those of the elements `among` (t not one of them) that some automorphism
// of o sends t to; one path search for each, not the whole group.
std::uint32_t sent_from(const Order& o, int t, std::uint32_t among);
