// Each element j is tried as the generator over a start set of the constants
// and, for g2, the truth element: the start set is closed once, and j is
// added to the closed set.
#include "generators.h"

#include "closure.h"

#include <cstdio>

namespace {

int generators(Matrix& m, bool with_t) {
    OwnView own(m);
    const OpView& v = own.view;
    std::uint32_t start = 0;
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 0 && is_element(m, m.connull[c])) start |= 1u << m.connull[c];
    // t enters like a constant, closed with its images; a matrix without a
    // designated element has no t.
    if (with_t && m.t_ok != 0 && is_element(m, m.t_elem)) start |= 1u << m.t_elem;
    const std::uint32_t closed = closure(v, start);
    const std::uint32_t all = (1u << v.n) - 1;
    int found = 0;
    for (int j = 0; j <= m.siz; ++j) {
        if (closure(v, closed, 1u << j) != all) continue;
        // Beyond the tenth generator the list has no room; the note already
        // says there are several.
        if (found < NOTEVALS) m.note_values[found] = j;
        ++found;
        std::snprintf(m.note, sizeof m.note, "%s",
                      found == 1 ? "Generator: " : "Possible generators: ");
    }
    return found > 0 ? 1 : 0;
}

} // namespace

int g1(Matrix& m) {
    return generators(m, false);
}

int g2(Matrix& m) {
    return generators(m, true);
}
