// What a matgen run generates: the kinds of negation and designated set,
// the connectives, the axioms and the refuted formulas.
#pragma once

#include "formula/formula.h"

#include <string>
#include <vector>

// any: every unary operation, searched with the tables below the designated
// set under the axioms.
enum class NegationKind { none, involution, reversing, any };
// maximal: the maximal elements, one set for each order.
enum class DesignatedKind { filter, upset, top, any, maximal };

struct Connective {
    std::string name;
    int arity = 0; // 0, 1 or 2
};

struct Generation {
    NegationKind negations = NegationKind::none;
    DesignatedKind designated = DesignatedKind::filter;
    bool residuated = false;           // -R: the derived fusion residuates the implication
    bool order_by_designation = false; // -O: a <= b exactly when a -> b is designated
    // -I right: the implication is not searched but fixed, a -> b = b, as the
    // orders alone have it: a class without an implication of its own.
    bool fixed_implication = false;
    bool necessity = false; // a necessity searched too
    std::vector<Connective> connectives;
    std::vector<Formula> axioms;  // valid in every matrix written
    std::vector<Formula> refuted; // -n: valid in none
    // Lattice laws that the axioms imply: they hold in every matrix of the
    // class, so they only cut the walk of the lattices, never the search.
    std::vector<Formula> implied_lattice_laws;
    // Axiom instances propagated as the cells are narrowed; without it every
    // table is completed and then tested (the baseline of the benchmark).
    bool propagate = true;
};
