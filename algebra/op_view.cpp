#include "op_view.h"

namespace {

// Copies one row of n entries as bytes, NONE for an entry that is not an
// element; returns nonzero when there was such an entry.
inline unsigned copy_row(const int* from, int n, unsigned largest, std::uint8_t* to) {
    unsigned outside = 0;
    for (int x = 0; x < n; ++x) {
        unsigned v = static_cast<unsigned>(from[x]);
        unsigned bad = v > largest ? 1u : 0u;
        outside |= bad;
        to[x] = static_cast<std::uint8_t>(bad != 0 ? NONE : v);
    }
    return outside;
}

} // namespace

OpView op_view(const Matrix& m, const Matrix& shape, std::uint8_t* out, std::size_t& size) {
    OpView v;
    const int n = m.siz + 1;
    const unsigned largest = static_cast<unsigned>(m.siz);
    v.n = n;
    unsigned outside = 0;
    std::uint8_t* p = out;
    auto unary = [&](const int* t) {
        outside |= copy_row(t, n, largest, p);
        p += MAXEL;
        ++v.nun;
    };
    if (has_neg(shape)) unary(m.neg);
    v.upper_un = v.nun;
    if (has_box(shape)) unary(m.box);
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 1) unary(m.conmon[i]);
    auto binary = [&](const int(*t)[MAXEL]) {
        for (int x = 0; x < n; ++x) outside |= copy_row(t[x], n, largest, p + x * MAXEL);
        p += MAXEL * MAXEL;
        ++v.nbin;
    };
    binary(m.aro);
    if (has_fus(shape)) binary(m.fus);
    if (has_lat(shape)) {
        binary(m.meet);
        binary(m.join);
    }
    v.upper_bin = v.nbin;
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 2) binary(m.condy[i]);
    v.tables = out;
    v.partial = outside != 0;
    size = static_cast<std::size_t>(p - out);
    return v;
}
