// Matrix numbers: the number of elements, then the print counters from the
// negation level (when the stream has one) down to the printed level.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

int highest_printed(const Printer& p, const Matrix& m) {
    if (p.singlematrix == 1) return L_SIZ;
    return climb_while_one(m, [&](int level) { return print_counter_of(p, level); });
}

void level_number(const Printer& p, const Matrix& m, int level, FILE* stream) {
    std::fprintf(stream, "%d", m.siz + 1);
    for (int l = level_below(m, L_SIZ);; l = level_below(m, l)) {
        std::fprintf(stream, ".%lld", print_counter_of(p, l));
        if (l == level) break;
    }
}
