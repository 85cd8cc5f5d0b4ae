// The search of the tables below the designated set (the implication, the
// necessity, the connectives, and the negation when the axioms alone decide
// it), up to the automorphisms of the levels above, so that the matrices come
// out one of each isomorphism class without comparing finished matrices.
#pragma once

#include "parallel/RM_tasks.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"
#include "producer/matgen_upper.h"
#include "record/RM.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The search of one unit, set up once (its cells, their constraints, the
// automorphisms) and kept between its shares.
struct UnitSearch;
struct SearchFree {
    void operator()(UnitSearch* s) const;
};
struct SearchCache {
    std::unique_ptr<UnitSearch, SearchFree> search;
    std::size_t unit = 0; // the number of its unit in the run
    // The record of a unit whose tables are all fixed (see fixed_unit), and
    // the axiom that the last such unit failed.
    std::unique_ptr<Matrix> fixed;
    std::size_t failed = 0;
};

// Calls emit(m) for every matrix over (o, u) that the search keeps, in the
// order of the search. With a cache, the search of the unit numbered `unit`
// is taken from it when it holds that one, and left there.
void implications_over(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                       const std::function<void(Matrix&)>& emit, SearchCache* cache = nullptr,
                       std::size_t unit = 0);

// As implications_over, on at most `nodes` nodes of the search. Returns false
// when it ran out of them; the matrices given to emit are then the first of
// the unit's. With `rest`, the prefixes of what is left are added there in
// order: the node it ran out at, then the values not tried on the way up
// (prefixes of several lengths).
bool implications_within(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                         const std::function<void(Matrix&)>& emit, std::size_t nodes,
                         SearchCache& cache, std::size_t unit,
                         std::vector<std::vector<std::uint8_t>>* rest = nullptr);

// How a unit is cut into parts. The search decides one cell at a time; a
// prefix is the values of its first `depth` choices (padded with LEAF when
// a matrix is decided after fewer), and the unit's matrices are those
// below its prefixes, in their order. The depth is the least at which there
// are `wanted` prefixes, or at which the tree ends. `root` is the unit's
// search as set up, which the parts copy instead of setting it up again.
inline constexpr std::uint8_t LEAF = 0xff;
using UnitRoot = std::shared_ptr<const UnitSearch>;
struct UnitPlan {
    UnitRoot root;
    int depth = 0;
    std::vector<std::uint8_t> prefixes; // depth bytes each
};
// The search the cache holds, as it is set up, for the threads to copy.
UnitRoot root_of(const SearchCache& cache);
UnitPlan plan_unit(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                   std::size_t wanted);
std::size_t plan_size(const UnitPlan& plan);

// Calls emit(m) for every matrix below the prefixes first to last - 1 of the
// plan, in order; the search is copied from the plan's root into the cache
// unless the cache holds the unit's already.
void implications_below(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const UnitPlan& plan, std::size_t first, std::size_t last,
                        const std::function<void(Matrix&)>& emit, SearchCache& cache,
                        std::size_t unit);

// The matrices below `prefix` (`depth` choices, as in a plan) on at most
// `nodes` nodes of the search below it, and what is left, as
// implications_within. With `share`, the search run as a task of a task
// tree hands prefixes of what is left to waiting threads as it goes (they
// follow all it still finds). That changes how the unit is cut, never what
// it holds or its order.
bool implications_under(const Generation& g, const Order& o, const Upper& u, const Matrix& header,
                        const UnitRoot& root, SearchCache& cache, std::size_t unit,
                        const std::uint8_t* prefix, int depth,
                        const std::function<void(Matrix&)>& emit, std::size_t nodes,
                        std::vector<std::vector<std::uint8_t>>* rest = nullptr,
                        TaskShare* share = nullptr);

// Calls emit(m) for every matrix over the order (a record with the header's
// flags, every table and the derived ones filled), one of each isomorphism
// class, in a fixed order.
void matrices_over(const Generation& g, const Order& o, const Matrix& header,
                   const std::function<void(Matrix&)>& emit);
