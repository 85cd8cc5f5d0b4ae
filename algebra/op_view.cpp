#include "algebra/op_view.h"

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
    // The unary tables come first, so the binary ones start where they end.
    each_operation(
        m, shape,
        [&](const int* t, bool upper) {
            outside |= copy_row(t, n, largest, p);
            p += MAXEL;
            ++v.nun;
            v.upper_un += upper ? 1 : 0;
        },
        [&](const int(*t)[MAXEL], bool upper) {
            for (int x = 0; x < n; ++x) outside |= copy_row(t[x], n, largest, p + x * MAXEL);
            p += MAXEL * MAXEL;
            ++v.nbin;
            v.upper_bin += upper ? 1 : 0;
        });
    v.tables = out;
    v.partial = outside != 0;
    size = static_cast<std::size_t>(p - out);
    return v;
}
