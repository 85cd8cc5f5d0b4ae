// A matrix as the algebraic searches see it: the tables of the operations
// that congruences, subalgebras and homomorphisms must respect, as bytes at a
// stride of 16, with NONE for an entry that is not an element (a missing
// bound). Unary operations: negation, necessity, unary connectives; binary
// ones: implication, fusion, meet and join, binary connectives, each taken
// when the header has it.
#pragma once

#include "record/RM.h"

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t NONE = 255;
constexpr int MAXUN = 2 + MAXCON;
constexpr int MAXBIN = 4 + MAXCON;
constexpr std::size_t MAXTABLES = MAXUN * MAXEL + MAXBIN * MAXEL * MAXEL;

struct OpView {
    int n = 0; // elements
    int nun = 0, nbin = 0;
    // The leading tables that come from the levels down to the implication
    // (negation; implication, fusion, meet, join): consecutive matrices of a
    // stream often share them, the lower levels changing under them.
    int upper_un = 0, upper_bin = 0;
    bool partial = false;                 // some entry is NONE
    const std::uint8_t* tables = nullptr; // unary tables, then binary ones
    std::uint8_t U(int t, int x) const { return tables[t * MAXEL + x]; }
    std::uint8_t B(int t, int x, int y) const {
        return tables[nun * MAXEL + t * MAXEL * MAXEL + x * MAXEL + y];
    }
};

// Each operation of m that the view takes, through the header of `shape`,
// in the view's order: unary(row, upper) for the unary ones, then
// binary(table, upper) for the binary ones, `upper` for those of the levels
// down to the implication. The one list of what a congruence, a subalgebra
// or a homomorphism must respect.
template <typename Unary, typename Binary>
void each_operation(const Matrix& m, const Matrix& shape, Unary&& unary, Binary&& binary) {
    if (has_neg(shape)) unary(m.neg, true);
    if (has_box(shape)) unary(m.box, false);
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 1) unary(m.conmon[i], false);
    binary(m.aro, true);
    if (has_fus(shape)) binary(m.fus, true);
    if (has_lat(shape)) {
        binary(m.meet, true);
        binary(m.join, true);
    }
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 2) binary(m.condy[i], false);
}

// Writes the tables of m, read through the header of `shape` (so that two
// matrices of one file line up), at `out` (room for MAXTABLES bytes) and
// returns the view; `size` gets the bytes the view spans. Only the entries of
// elements are written: nothing reads beyond them.
OpView op_view(const Matrix& m, const Matrix& shape, std::uint8_t* out, std::size_t& size);

// A view of one matrix through its own header, with its storage.
struct OwnView {
    std::uint8_t bytes[MAXTABLES];
    OpView view;
    explicit OwnView(const Matrix& m) {
        std::size_t size;
        view = op_view(m, m, bytes, size);
    }
    OwnView(const OwnView&) = delete;
    OwnView& operator=(const OwnView&) = delete;
};
