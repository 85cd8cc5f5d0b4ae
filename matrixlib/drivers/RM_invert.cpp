#include "drivers/RM_invert.h"

namespace {

// Set once, before the driver starts; read by every thread.
Predicate inner_predicate = nullptr;

int inverted_predicate(Matrix& m) {
    int verdict = inner_predicate(m);
    if (verdict == -1) return -1;
    clear_label(m);
    return verdict == 1 ? 0 : 1;
}

} // namespace

Predicate inverted(Predicate predicate) {
    inner_predicate = predicate;
    return inverted_predicate;
}
