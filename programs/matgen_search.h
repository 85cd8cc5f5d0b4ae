// The levels of matgen below the order: negations, designated sets and
// implications, each up to the automorphisms of the levels above it, so that
// the matrices come out one of each isomorphism class without comparing
// finished matrices.
#pragma once

#include "RM.h"
#include "formula.h"
#include "matgen_orders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

enum class NegationKind { none, involution, reversing };
enum class DesignatedKind { filter, upset, top, any };

struct Generation {
    NegationKind negations = NegationKind::none;
    DesignatedKind designated = DesignatedKind::filter;
    bool residuated = false;           // -R: the derived fusion residuates the implication
    bool order_by_designation = false; // -O: a <= b exactly when a -> b is designated
    std::vector<Formula> axioms;       // valid in every matrix written
    std::vector<Formula> refuted;      // -n: valid in none
    // Axiom instances checked as the cells are set; without it every table
    // is completed and then tested (the baseline of the benchmark).
    bool propagate = true;
};

using Perm = std::array<std::uint8_t, MAXEL>;

// Every automorphism of the order, the identity first.
std::vector<Perm> order_automorphisms(const Order& o);

// The header of the stream: a negation level when there is a negation, the
// lattice flag for lattices, the fusion flag with -R.
void generation_header(const Generation& g, bool lattices, Matrix& header);

// The levels between the order and the implication: a negation and a
// designated set, each the least of its images under the automorphisms of
// what lies above it, and the automorphisms of all three. The unit of work
// of a run: its implications are searched on their own.
struct Upper {
    std::vector<int> neg; // all 0 without a negation
    std::uint32_t designated = 0;
    std::vector<Perm> group;
};
std::vector<Upper> uppers_over(const Generation& g, const Order& o);

// Calls emit(m) for every implication over (o, u) that the search keeps, in
// the order of their tables; with a prefix, only those whose first `cells`
// cells (row by row) are the prefix.
void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit,
                       const std::uint8_t* prefix = nullptr, int cells = 0);

// The prefixes of `cells` cells (row by row, `cells` bytes each, in the
// order of the search) that the search over (o, u) reaches without a
// failing instance. The implications over (o, u) are those over its
// prefixes, in this order: the parts a large unit of work is split into.
// With `from` (a prefix of `cells` cells), only the prefixes from it on in
// that order (it first, when the search reaches it); at most `limit`.
std::vector<std::uint8_t> prefixes_over(const Generation& g, const Order& o, const Upper& u,
                                        const Matrix& header, int cells,
                                        const std::uint8_t* from = nullptr,
                                        std::size_t limit = SIZE_MAX);

// As implications_over for the whole unit, asking go_on(prefix) at each of
// its prefixes of `cells` cells before searching below it; false when go_on
// said no: the implications of that prefix and the later ones are not
// searched, and the parts from that prefix on are what is left.
bool implications_until(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const std::function<void(Matrix&)>& emit, int cells,
                        const std::function<bool(const std::uint8_t*)>& go_on);

// Calls emit(m) for every matrix over the order (a record with the header's
// flags, every table and the derived ones filled), one of each isomorphism
// class, in a fixed order.
void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit);
