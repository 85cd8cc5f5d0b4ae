#include "op_view.h"

OpView op_view(const Matrix& m, const Matrix& shape, std::uint8_t* out, std::size_t& size) {
    OpView v;
    v.n = m.siz + 1;
    const int n = v.n;
    bool partial = false;
    auto cell = [&](int value) {
        if (value >= 0 && value <= m.siz) return static_cast<std::uint8_t>(value);
        partial = true;
        return NONE;
    };
    std::uint8_t* p = out;
    auto unary = [&](const int* t) {
        for (int x = 0; x < n; ++x) p[x] = cell(t[x]);
        p += MAXEL;
        ++v.nun;
    };
    if (has_neg(shape)) unary(m.neg);
    if (has_box(shape)) unary(m.box);
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 1) unary(m.conmon[i]);
    auto binary = [&](const int(*t)[MAXEL]) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) p[x * MAXEL + y] = cell(t[x][y]);
        p += MAXEL * MAXEL;
        ++v.nbin;
    };
    binary(m.aro);
    if (has_fus(shape)) binary(m.fus);
    if (has_lat(shape)) {
        binary(m.meet);
        binary(m.join);
    }
    for (int i = 0; i < shape.ncon; ++i)
        if (shape.conarity[i] == 2) binary(m.condy[i]);
    v.tables = out;
    v.partial = partial;
    size = static_cast<std::size_t>(p - out);
    return v;
}
