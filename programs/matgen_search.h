// The levels of matgen below the order: negations, designated sets and the
// tables below them (the implication, the necessity, the connectives, and the
// negation when the axioms alone decide it), each up to the automorphisms of
// the levels above, so that the matrices come out one of each isomorphism
// class without comparing finished matrices.
#pragma once

#include "RM.h"
#include "formula.h"
#include "matgen_orders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// any: every unary operation, searched with the tables below the designated
// set under the axioms.
enum class NegationKind { none, involution, reversing, any };
enum class DesignatedKind { filter, upset, top, any };

struct Connective {
    std::string name;
    int arity = 0; // 0, 1 or 2
};

struct Generation {
    NegationKind negations = NegationKind::none;
    DesignatedKind designated = DesignatedKind::filter;
    bool residuated = false;           // -R: the derived fusion residuates the implication
    bool order_by_designation = false; // -O: a <= b exactly when a -> b is designated
    bool necessity = false;            // a necessity searched too
    std::vector<Connective> connectives;
    std::vector<Formula> axioms;  // valid in every matrix written
    std::vector<Formula> refuted; // -n: valid in none
    // Axiom instances propagated as the cells are narrowed; without it every
    // table is completed and then tested (the baseline of the benchmark).
    bool propagate = true;
};

using Perm = std::array<std::uint8_t, MAXEL>;

// Every automorphism of the order, the identity first.
std::vector<Perm> order_automorphisms(const Order& o);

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
    std::vector<Perm> group;
};
std::vector<Upper> uppers_over(const Generation& g, const Order& o);

// The search below a unit branches on one cell at a time, the cell chosen by
// the constraints. A prefix of `depth` bytes is the values of its first
// `depth` choices; a branch that ends in a matrix after fewer choices has
// the prefix of its choices padded with LEAF.
inline constexpr std::uint8_t LEAF = 0xff;

// Calls emit(m) for every matrix over (o, u) that the search keeps, in the
// order of the search; with a prefix, only those below it.
void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit,
                       const std::uint8_t* prefix = nullptr, int depth = 0);

// The prefixes of `depth` choices (`depth` bytes each, in the order of the
// search) that the search over (o, u) reaches without a contradiction. The
// matrices over (o, u) are those below its prefixes, in this order: the
// parts a large unit of work is split into. With `from` (a prefix of
// `depth` choices), only the prefixes from it on in that order (it first,
// when the search reaches it); at most `limit`.
std::vector<std::uint8_t> prefixes_over(const Generation& g, const Order& o, const Upper& u,
                                        const Matrix& header, int depth,
                                        const std::uint8_t* from = nullptr,
                                        std::size_t limit = SIZE_MAX);

// As implications_over for the whole unit, asking go_on(prefix) at each of
// its prefixes of `depth` choices before searching below it; false when
// go_on said no: the matrices of that prefix and the later ones are not
// searched, and the parts from that prefix on are what is left.
bool implications_until(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const std::function<void(Matrix&)>& emit, int depth,
                        const std::function<bool(const std::uint8_t*)>& go_on);

// Calls emit(m) for every matrix over the order (a record with the header's
// flags, every table and the derived ones filled), one of each isomorphism
// class, in a fixed order.
void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit);
