// The axioms that speak of a lattice alone: equations and inequalities
// between terms of variables, meets and joins. They hold in every sublattice
// of a lattice that satisfies them, so the walk of the lattices can cut a
// node whose newest down-set fails one (see ARCHITECTURE.md).
#pragma once

#include "formula/formula.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"

#include <vector>

struct LatticeLaws {
    std::vector<const Formula*> laws; // into the generation's axioms
    // The laws fail in the pentagon. A lattice without a pentagon among its
    // sublattices is modular, and the laws hold in every sublattice of a
    // lattice they allow: so every lattice they allow is modular.
    bool modular = false;
};

// The axioms of g that are lattice laws (no premises, an equation or an
// inequality, and nothing but variables, & and v), and the lattice laws
// they imply.
LatticeLaws lattice_laws(const Generation& g);

// Whether a node of the growth of the lattices of n elements may lead to a
// lattice that satisfies the laws: the node o is a meet-semilattice, or a
// lattice of n elements with its top last, numbered along a linear
// extension, so that the down-set of its last element is a lattice.
// - That down-set must satisfy the laws. Only the assignments whose values
//   join to the last element are tried: the others lie in the down-set of a
//   smaller element, which was tried when that element was new.
// - Where the laws allow modular lattices alone, the node must leave room
//   below the top for what modularity asks above its maximal elements.
bool may_lead_to_laws(const LatticeLaws& laws, const Order& o, int n);
