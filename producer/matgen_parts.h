// The parts of a matgen run, in the order of the stream. A unit is an order
// with a negation and a designated set.
// - A part is a unit whole, or, on several threads or machines, a share of
//   it: a run of the prefixes of its search (see UnitPlan). Every unit of a
//   size has the same number of shares.
// - -r keeps the parts whose number is RES modulo MOD.
// - A unit that is cut is planned once, by the first thread that searches
//   one of its shares. The others copy its search as set up.
#pragma once

#include "producer/matgen_orders.h"
#include "producer/matgen_search.h"
#include "record/RM.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What the shares of one unit have in common.
struct Unit {
    Upper upper;
    std::size_t number = 0; // in the size: the same for no other unit
    std::mutex planning;
    bool planned = false;
    UnitPlan plan; // made under `planning` by the first share searched
};

struct Part {
    const Order* order = nullptr;
    std::shared_ptr<Unit> unit;
    std::size_t share = 0, shares = 1; // the share of the unit, of so many
};

// The shares of each unit of a size with `orders` orders when units are
// cut: up to 64 where there are few orders, one from 256 orders on.
std::size_t shares_per_unit(std::size_t orders);

// Where the run is among the orders of one size, their units and shares.
struct PartSource {
    const Generation* g = nullptr;
    const std::vector<Order>* orders = nullptr;
    int residue = 0, modulus = 1;
    std::size_t shares = 1;     // of each unit
    std::size_t next_share = 1; // of the unit at work
    std::size_t number = 0;     // of the next part
    std::size_t next_order = 0;
    bool walking = false;       // `walk` is over the order before next_order
    UpperWalk walk;             // the units of the order at work, one at a time
    std::shared_ptr<Unit> unit; // the unit at work
    std::size_t units = 0;      // the units begun
};

// With `cut`, units are cut into shares (the same shares, and so the same
// parts, whatever the number of threads).
PartSource part_source(const Generation& g, const std::vector<Order>& orders, int residue,
                       int modulus, bool cut);

// The next part of the run, or false at the end of the size.
bool next_part(PartSource& source, Part& part);

// Calls emit for every matrix of the part, in the order of the search; the
// unit's search is kept in the cache for its next shares.
void search_part(const Generation& g, const Matrix& header, const Part& part,
                 const std::function<void(Matrix&)>& emit, SearchCache& cache);
