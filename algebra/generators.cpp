// Each element j is tried as the generator over a start set of the constants
// and, for g2, the truth element: the start set is closed once, and j is
// added to the closed set. What one closure shows spares others: its
// members generate no more than it, and a closure that reaches a known
// generator is everything.
#include "algebra/generators.h"

#include "algebra/closure.h"

#include <cstring>

std::uint32_t generator_set(const Matrix& m, bool with_t) {
    ImageTable images;
    image_table(m, images);
    const ImageTable& v = images;
    std::uint32_t start = 0;
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 0 && is_element(m, m.connull[c])) start |= 1u << m.connull[c];
    // t enters like a constant, closed with its images; a matrix without a
    // designated element has no t.
    if (with_t && m.t_ok != 0 && is_element(m, m.t_elem)) start |= 1u << m.t_elem;
    const std::uint32_t closed = closure(v, start);
    const std::uint32_t all = (1u << v.n) - 1;
    // An element of a closure that is not everything generates only part of
    // that closure; one whose closure reaches a generator generates all.
    std::uint32_t known_not = 0, known = 0;
    for (int j = 0; j <= m.siz; ++j) {
        if ((known_not >> j & 1u) != 0) continue;
        std::uint32_t reached = closure_until(v, closed, 1u << j, known);
        if ((reached & known) == 0 && reached != all) {
            known_not |= reached;
            continue;
        }
        known |= 1u << j;
    }
    return known;
}

namespace {

// The label: the generators, the first ten of them.
int generators(Matrix& m, bool with_t) {
    const std::uint32_t known = generator_set(m, with_t);
    int found = 0;
    for (int j = 0; j <= m.siz; ++j) {
        if ((known >> j & 1u) == 0) continue;
        // Beyond the tenth generator the list has no room; the note already
        // says there are several.
        if (found < NOTEVALS) m.note_values[found] = j;
        ++found;
    }
    if (found > 0) {
        const char* note = found == 1 ? "Generator: " : "Possible generators: ";
        std::size_t length = std::strlen(note);
        std::memcpy(m.note, note, length + 1 <= sizeof m.note ? length + 1 : sizeof m.note);
        m.note[sizeof m.note - 1] = '\0';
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
