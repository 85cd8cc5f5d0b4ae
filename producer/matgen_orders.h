// The orders of matgen, one per isomorphism class, each numbered along a
// linear extension (an element's number is below the numbers of the
// elements above it).
#pragma once

#include "algebra/perm_group.h"
#include "parallel/RM_cores.h"
#include "record/RM.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

enum class OrderKind { chain, lattice, distributive, poset };

// above[x], bit y: x <= y.
struct Order {
    int n = 0;
    std::uint32_t above[MAXEL];
};

// Every order of the kind on n elements (1 to 16), one of each isomorphism
// class, in a fixed order (the same on every run and number of threads),
// found on `threads` threads, each in its canonical numbering.
std::vector<Order> orders_up_to_isomorphism(OrderKind kind, int n, int threads = 1);

// A test of an order of the growth (see OrderWalk::keeps).
using OrderTest = std::function<bool(const Order&)>;

// The orders of one size, given one at a time in the same order, without
// holding them. They are grown depth first below the nodes of the first
// level of the growth with `split` orders or more (or of the last level).
// Those subtrees are the work of the threads. They are also the parts of -r,
// numbered from 1 across the sizes of a run.
struct OrderWalk {
    OrderKind kind = OrderKind::poset;
    int n = 1;
    int threads = 1;
    // Each order in its canonical numbering, as orders_up_to_isomorphism
    // gives it; else in the numbering it was grown in (a linear extension
    // too), which is enough to count.
    bool numbered = true;
    int residue = 0, modulus = 1; // the parts whose number is RES modulo MOD
    long long parts_before = 0;   // of the sizes before
    std::size_t split = 4096;     // matgen's; the parts change with it
    // On threads, the orders a piece of the walk gives before the rest of
    // its subtree is cut into pieces: what waits for its turn is bounded by
    // that, and a large subtree is shared among the threads.
    std::size_t held = 4096;
    // How long the walk keeps to the calling thread before it starts the
    // others.
    std::chrono::nanoseconds serial = SERIAL_START;
    // With a lattice walk, cut every node that cannot grow into a self-dual
    // lattice (may_grow_self_dual) and give only the lattices that may be
    // self-dual (may_be_self_dual).
    bool self_dual = false;
    // Where not empty, whether a node of the growth of lattices is kept. It
    // is called with each child (its new element last) and with each lattice
    // before it is given (its top last, in the numbering it was grown in). A
    // node cut takes with it everything grown from it, so it must hold of
    // every node on the way to a lattice it keeps.
    OrderTest keeps;
};
struct WalkCount {
    long long parts = 0;  // of the size, taken or not
    long long orders = 0; // found
};
// Calls visit, on the calling thread, with each order of the parts taken;
// with an empty visit the orders are only counted.
WalkCount walk_orders(const OrderWalk& walk, const std::function<void(const Order&)>& visit);

// What is done with each order on the thread that found it (0 to threads - 1),
// before the order waits for its turn: it appends to `bytes` what the visit
// is to be given with the order, or returns false to drop the order. It
// must leave what `bytes` held before as it was.
using OrderPrepare =
    std::function<bool(int thread, const Order& o, std::vector<std::uint8_t>& bytes)>;
// Orders kept in a row, as prepare made them: the first of them (its bytes
// are the first `first_length` of `bytes`), the bytes of all of them one
// after the other, and how many they are.
struct PreparedRun {
    const Order& first;
    std::size_t first_length;
    const std::uint8_t* bytes;
    std::size_t length;
    long long orders;
};
using PreparedVisit = std::function<void(const PreparedRun& run)>;
// walk_orders with the work of each order shared among the threads: visit
// is given, on the calling thread and in order, every order that prepare
// keeps, in runs. What waits for its turn is bounded by its bytes.
WalkCount walk_prepared_orders(const OrderWalk& walk, const OrderPrepare& prepare,
                               const PreparedVisit& visit);

// Whether the order may be self-dual (carry an order-reversing bijection, as
// an involution of -N involution is): each element's counts of elements
// below and above, swapped, must be another's. False proves it is not.
bool may_be_self_dual(const Order& o);

// Whether a node of the growth of the lattices of n elements may grow into a
// self-dual lattice. The node is a down-set of every lattice grown from it,
// without the top. An order-reversing bijection sends each element of the
// node to one with as many elements above as it has below: the top, an
// element to come, or an element of the node with at most the elements to
// come added above it. False when the node's elements cannot be matched so.
bool may_grow_self_dual(const Order& node, int n);
