// libFuzzer target: the readers of UACalc algebras and LADR interpretations
// on any text (the first byte chooses the format). A reader must end, must
// not crash, and a matrix it accepts must be one the suite can hold: every
// table value an element, the order and the designated set 0 or 1, the
// connectives' names distinct.
#include "convert/matconv_foreign.h"
#include "convert/matconv_from_ua.h"
#include "convert/matconv_ladr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool elements(const int* v, int count, int n) {
    for (int k = 0; k < count; ++k)
        if (v[k] < 0 || v[k] >= n) return false;
    return true;
}

void check(const Matrix& m) {
    const int n = m.siz + 1;
    if (n < 2 || n > MAXEL || m.ncon < 0 || m.ncon > MAXCON) std::abort();
    for (int x = 0; x < n; ++x) {
        if (m.des[x] != 0 && m.des[x] != 1) std::abort();
        if (!elements(m.aro[x], n, n)) std::abort();
        for (int y = 0; y < n; ++y)
            if (m.ord[x][y] != 0 && m.ord[x][y] != 1) std::abort();
    }
    if (has_neg(m) && !elements(m.neg, n, n)) std::abort();
    if (has_box(m) && !elements(m.box, n, n)) std::abort();
    for (int c = 0; c < m.ncon; ++c) {
        for (int d = 0; d < c; ++d)
            if (std::strcmp(m.conname[c], m.conname[d]) == 0) std::abort();
        if (m.conarity[c] == 0 && (m.connull[c] < 0 || m.connull[c] >= n)) std::abort();
        if (m.conarity[c] == 1 && !elements(m.conmon[c], n, n)) std::abort();
        for (int x = 0; m.conarity[c] == 2 && x < n; ++x)
            if (!elements(m.condy[c][x], n, n)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ForeignAlgebra a;
    const std::string error = (data[0] & 1) != 0 ? parse_interpretation(text, a)
                                                 : parse_ua_algebra(text, 0, text.size(), a);
    if (!error.empty()) return 0;
    std::unique_ptr<Matrix> m = mat_initial();
    if (foreign_matrix(a, *m).empty()) check(*m);
    return 0;
}
