// A matrix as a homomorphism sees it: the tables of the operations it must
// respect, in the order of propagation, as bytes at a stride of 16, with 255
// for an entry that is not an element (a missing bound). Both matrices of a
// pair are read through the source's header, so their tables line up.
#pragma once

#include "RM.h"

#include <cstdint>
#include <vector>

constexpr std::uint8_t NONE = 255;
constexpr int MAXUN = 2 + MAXCON;
constexpr int MAXBIN = 4 + MAXCON;
constexpr std::size_t MAXTABLES = MAXUN * MAXEL + MAXBIN * MAXEL * MAXEL;

struct HomView {
    int n = 0; // elements
    int nun = 0, nbin = 0;
    const std::uint8_t* tables = nullptr; // unary tables, then binary ones
    std::uint8_t U(int t, int x) const { return tables[t * MAXEL + x]; }
    std::uint8_t B(int t, int x, int y) const {
        return tables[nun * MAXEL + t * MAXEL * MAXEL + x * MAXEL + y];
    }
};

// Writes the tables of m, read through the header of `shape`, at `out`
// (room for MAXTABLES bytes) and returns the view; `size` gets the bytes used.
HomView hom_view(const Matrix& m, const Matrix& shape, std::uint8_t* out, std::size_t& size);

// A target element that every operation sends to itself, or -1.
int absorbing_element(const HomView& t);

// Source elements in the order a search assigns them: each next one is the
// lowest that the ones before it do not generate, then the generated ones.
void generator_order(const HomView& s, int order[MAXEL]);

// What a search needs to know of a matrix beyond its tables, computed once per
// matrix: the order of assignment, how many generators lead it, the absorbing
// element, whether the algebra is simple, and for each element the size of
// the subalgebra it generates and a signature that isomorphisms preserve.
struct HomInfo {
    HomView v;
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
    std::uint64_t refined[MAXEL];
};

// `simple`: whether the matrix's algebra is simple, found by the caller.
HomInfo hom_info(const HomView& v, bool simple);
