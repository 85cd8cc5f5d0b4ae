// The levels of matgen between the order and the searched tables: a
// negation and a designated set, each the least of its images under the
// automorphisms of what lies above it.
#pragma once

#include "algebra/perm_group.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"
#include "record/RM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The automorphisms of the order, as a chain of stabilisers.
PermGroup order_group(const Order& o);

// The header of the stream: a negation level when there is a negation, the
// lattice flag for lattices, the fusion flag with -R, a necessity level and
// the connectives when they are searched.
void generation_header(const Generation& g, bool lattices, Matrix& header);

// The levels between the order and the tables searched below: a negation
// and a designated set, each the least of its images under the automorphisms
// of what lies above it, and the automorphisms of all three. The unit of
// work of a run: its tables are searched on their own. (With -N any the
// negation is searched below and `neg` holds nothing.)
struct Upper {
    std::vector<int> neg; // all 0 without a negation
    std::uint32_t designated = 0;
    PermGroup group;
};
std::vector<Upper> uppers_over(const Generation& g, const Order& o);

// The same units one at a time, in the same order. Memory is bounded by the
// size of the order, not by how many negations and designated sets it has. A
// backtracking walk finds the negations and stops at each. The designated
// sets are found for one negation at a time.
struct UpperWalk {
    const Generation* g = nullptr;
    Order o;
    bool involution = false, reversing = false; // the negations walked, if any
    int ups[MAXEL] = {}, downs[MAXEL] = {};
    int v[MAXEL] = {}; // the negation being built
    std::uint32_t used = 0;
    int at = 0; // the element being given an image
    bool started = false, ended = false;
    bool group_found = false;
    PermGroup group; // the order's automorphisms, once needed
    // Each element's next twin (the same elements strictly below and above
    // it), or -1: the exchange of two twins is an automorphism.
    int next_twin[MAXEL] = {};
    PermGroup keeps_neg;                   // those that keep the negation at work
    std::vector<int> neg;                  // the negation at work
    std::vector<std::uint32_t> designated; // its designated sets
    std::size_t next_designated = 0;
};
UpperWalk upper_walk(const Generation& g, const Order& o);
// The next unit, or false after the last.
bool next_upper(UpperWalk& walk, Upper& u);
