// The copy of a matrix's levels: what a stream holds of it, each table at
// the matrix's size, so that a writer of made matrices does not move the
// whole record (tens of kilobytes, mostly the room of connective tables) for
// every matrix.
#include "record/RM_level_copy.h"
#include "record/RM_levels.h"

#include <algorithm>
#include <cstring>

namespace {

void copy_square(const int (*from)[MAXEL], int (*to)[MAXEL], int n) {
    for (int x = 0; x < n; ++x) std::copy_n(from[x], n, to[x]);
}

} // namespace

void copy_levels(const Matrix& from, Matrix& to) {
    std::copy_n(from.flags, NFLAGS, to.flags);
    to.ncon = from.ncon;
    to.siz = from.siz;
    const int n = from.siz + 1;
    std::copy_n(from.neg, n, to.neg);
    copy_square(from.ord, to.ord, n);
    std::copy_n(from.des, n, to.des);
    copy_square(from.aro, to.aro, n);
    std::copy_n(from.box, n, to.box);
    for (int i = 0; i < from.ncon; ++i) {
        to.conarity[i] = from.conarity[i];
        std::memcpy(to.conname[i], from.conname[i], NAMELEN);
        to.connull[i] = from.connull[i];
        std::copy_n(from.conmon[i], n, to.conmon[i]);
        copy_square(from.condy[i], to.condy[i], n);
    }
}
