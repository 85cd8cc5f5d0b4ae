// What a homomorphism search needs to know of a matrix beyond its tables,
// computed once per matrix: the invariants that let it cut the search and let
// the pair programs skip targets without searching.
#pragma once

#include "algebra/op_view.h"

#include <cstdint>

// A target element that every operation sends to itself, or -1.
int absorbing_element(const OpView& t);

// Source elements in the order a search assigns them: each next one is the
// lowest that the ones before it do not generate, then the generated ones.
// Returns how many generators lead the order.
int generator_order(const OpView& s, int order[MAXEL]);

// The order of assignment, how many generators lead it, the absorbing
// element, whether the algebra is simple, and for each element the size of
// the subalgebra it generates and a signature that isomorphisms preserve.
// A search reads all of it of its source, and of its target only the view,
// the absorbing element, gen_size and refined.
struct HomInfo {
    OpView v;
    int order[MAXEL];
    int ngen = 0;
    int absorbing = -1;
    bool simple = false;
    bool total = true; // every table entry is an element
    int gen_size[MAXEL];
    // Bit k of unary_fixed[x]: unary operation k sends x to itself; of
    // binary_fixed[x] and binary_defined[x]: binary operation k applied to x
    // and x gives x, or gives an element at all.
    std::uint64_t unary_fixed[MAXEL];
    std::uint64_t binary_fixed[MAXEL];
    std::uint64_t binary_defined[MAXEL];
    // A hash of the above together with the same facts of the elements that
    // the operations make of x alone (two rounds): an isomorphism between
    // total algebras, and any one-to-one map onto what c generates, keeps it.
    // Kept to 16 bits: a pair file holds it for every element of every
    // matrix, and it only ever rules out.
    std::uint16_t refined[MAXEL];
    // Bit k: unary operation k is the identity; binary operation k gives its
    // first argument, its second argument, everywhere. An operation of such a
    // shape in both source and target commutes with every map. Read of a
    // source only.
    std::uint64_t unary_identity = 0, binary_first = 0, binary_second = 0;
};

HomInfo hom_info(const OpView& v);

// Parts of hom_info, for a store that keeps some of them: the three masks of
// every element, the shapes of the operations, and from the masks gen_size
// and refined.
void element_masks(const OpView& v, HomInfo& info);
void operation_shapes(const OpView& v, HomInfo& info);
void element_signatures(const OpView& v, HomInfo& info);
