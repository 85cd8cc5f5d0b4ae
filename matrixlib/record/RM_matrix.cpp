// Allocation of the record and the label reset that the drivers share.
#include "record/RM.h"

std::unique_ptr<Matrix> mat_initial() {
    return std::make_unique<Matrix>();
}

void clear_label(Matrix& m) {
    for (int& v : m.note_values) v = -1;
    m.note[0] = 0;
}

int True(Matrix&) {
    return 1;
}
