// The parts of a matgen run, in the order of the stream: an order with a
// negation and a designated set (a unit), or, when the run is shared out
// among threads or machines, the unit cut by the prefixes of the first
// choices of its search that the search reaches. -r keeps the parts
// whose number is RES modulo MOD. The prefixes of a unit are found a few
// thousand at a time, so a unit of millions of parts costs no more memory
// than one of a few.
#pragma once

#include "RM.h"
#include "matgen_orders.h"
#include "matgen_search.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Part {
    const Order* order = nullptr;
    std::shared_ptr<const Upper> upper;
    std::uint8_t prefix[MAXEL * MAXEL] = {};
    int depth = 0; // the choices of the prefix; 0: the whole unit
};

// Where the run is among the orders of one size, their units and parts.
struct PartSource {
    const Generation* g = nullptr;
    const std::vector<Order>* orders = nullptr;
    const Matrix* header = nullptr;
    int residue = 0, modulus = 1;
    bool split = false;     // units are cut into parts
    int split_depth = 0;    // the choices of a prefix
    std::size_t number = 0; // of the next part
    std::size_t next_order = 0, next_upper = 0, next_prefix = 0;
    std::vector<Upper> uppers = {};          // of the order at work
    std::shared_ptr<const Upper> upper;      // the unit at work
    std::vector<std::uint8_t> prefixes = {}; // its next parts (one byte when whole)
    bool more_prefixes = false;              // the unit has parts after these
};

// The choices of a prefix on n elements.
int prefix_choices(int n);

PartSource part_source(const Generation& g, const std::vector<Order>& orders, const Matrix& header,
                       int residue, int modulus, bool split);

// The next part of the run, or false at the end of the size.
bool next_part(PartSource& source, Part& part);

// Cuts the unit of `part` into parts from here on: the next part is the one
// of `prefix` (a prefix the search of the unit reached), then the later ones;
// the units after it are cut too.
void split_from(PartSource& source, const Part& part, const std::uint8_t* prefix);

// Calls emit for every implication of the part, in the order of the tables.
void search_part(const Generation& g, const Matrix& header, const Part& part,
                 const std::function<void(Matrix&)>& emit);
