// libFuzzer target: the formula compiler on any text, against a header with
// every operation and a connective of each arity, and every formula that
// compiles evaluated on a two-element matrix; the compiler must answer the
// same twice, and a formula must be defined where it compiled.
#include "formula/formula.h"
#include "reader/RM_derived.h"
#include "record/RM.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<Matrix> two_elements(bool every_flag) {
    std::unique_ptr<Matrix> m = mat_initial();
    for (int& f : m->flags) f = every_flag ? 1 : 0;
    m->ncon = 3;
    const char* names[] = {"t", "s", "d"};
    for (int c = 0; c < 3; ++c) {
        m->conarity[c] = c;
        std::snprintf(m->conname[c], NAMELEN, "%s", names[c]);
    }
    m->siz = 1;
    m->neg[0] = 1;
    m->neg[1] = 0;
    m->box[0] = 0;
    m->box[1] = 1;
    m->des[0] = 0;
    m->des[1] = 1;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) {
            m->ord[x][y] = x <= y ? 1 : 0;
            m->aro[x][y] = x <= y ? 1 : y;
            m->condy[2][x][y] = x & y;
        }
    m->connull[0] = 1;
    m->conmon[1][0] = 1;
    m->conmon[1][1] = 1;
    derive_lattice(*m);
    derive_truth(*m);
    derive_fusion(*m);
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    // The first byte says whether the header has every flag or none.
    static const std::unique_ptr<Matrix> rich = two_elements(true), plain = two_elements(false);
    const Matrix& m = (data[0] & 1) != 0 ? *rich : *plain;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Formula f, again;
    const std::string error = compile_formula(text, m, f);
    if (compile_formula(text, m, again) != error) std::abort();
    if (!error.empty()) return 0;
    if (!defined_in(f, m)) std::abort();
    // Validity takes 2^n assignments of n variables: a formula of 30 would
    // hold the fuzzer for hours on one input, so those of more than a few
    // million node evaluations are only compiled.
    if (f.nvars > 24 || (std::size_t{1} << f.nvars) * f.nodes.size() > (std::size_t{1} << 24))
        return 0;
    int falsifying[3 * NOTEVALS] = {};
    const int valid = valid_in(f, m, falsifying);
    if (valid != 0 && valid != 1) std::abort();
    if (valid_in(f, m, nullptr) != valid) std::abort();
    return 0;
}
