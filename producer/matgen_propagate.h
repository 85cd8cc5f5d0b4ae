// What the cells below one unit (an order, a negation, a designated set) can
// still be, and the constraints that narrow them:
// - every instance of an axiom (the axiom with elements for its variables);
// - the residuation of the implication by the fusion;
// - with -O, the designation of each implication cell.
// The search narrows a cell to one value. propagate() draws every
// consequence, and undo_to() takes back everything since a mark.
#pragma once

#include "producer/matgen_cells.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"
#include "record/RM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct Propagation {
    const Generation* g = nullptr;
    const Order* o = nullptr;
    const Matrix* m = nullptr; // the upper levels and their derived tables
    Cells cells;
    std::uint32_t all = 0; // every element
    std::uint32_t down[MAXEL] = {};
    std::vector<std::uint32_t> dom;
    std::vector<std::int8_t> val; // the value of a cell narrowed to one, else -1

    // An open instance waits on two of the cells it reads that are not
    // decided (one when it reads one only): it is judged again when either
    // is decided. One it reads one open cell of has had the values of that
    // cell that would fail it taken out.
    struct Instance {
        std::uint64_t vars; // the variables' elements, four bits each, the first lowest
        std::uint16_t axiom;
        std::int16_t watch[2];
    };
    std::vector<Instance> instances;
    // The instances that watch a cell, newest first: `watch_head` by cell,
    // then `next` in the pool. Entries are added and taken back in the order
    // of the trail, so the pool is a stack, and a copy of the whole state is
    // a copy of a few arrays.
    struct Watcher {
        std::uint32_t instance;
        std::int32_t next;
    };
    std::vector<std::int32_t> watch_head;
    std::vector<Watcher> watchers;
    // Each axiom's nodes as steps over this unit's cells, by axiom: what a
    // node reads and from where, so that judging an instance is one switch
    // a node.
    struct Step {
        std::uint8_t op;
        std::int32_t a, b;  // argument nodes; for a variable, its index in a
        std::int32_t table; // the first cell of the table read
    };
    std::vector<std::vector<Step>> steps;
    std::vector<bool> propagated; // by axiom: its instances are here

    struct Undo {
        std::uint8_t kind;
        std::int32_t at;
        std::uint32_t old;
    };
    std::vector<Undo> trail;
    std::vector<int> queue;          // cells narrowed, the bit DECIDED when narrowed to one
    std::vector<int> scratch, trial; // node values of an instance, judged and tried
    std::vector<std::size_t> again;  // the nodes a narrowing finds again
};

// Sets up the cells over the record's upper levels; false when no table
// below them can satisfy the axioms.
bool start_propagation(Propagation& p, const Generation& g, const Order& o, const Matrix& m);

// Narrows a cell to the values of `mask`; false when none is left. What
// follows from it is drawn by propagate().
bool restrict_cell(Propagation& p, int cell, std::uint32_t mask);
bool propagate(Propagation& p);

inline std::size_t trail_mark(const Propagation& p) {
    return p.trail.size();
}
void undo_to(Propagation& p, std::size_t mark);
