/*
 * Flattens matrices into one growing vector of ints and rebuilds them from it. Packing and
 * unpacking run the same walk over a record, one appending each run of values and the other
 * copying it back, so both agree on the layout. The walk takes its sizes from siz, ncon and
 * conarity, which must therefore be in the target record before its tables are read.
 */
#include "drivers/RM_pack.h"

#include "record/RM_levels.h"

#include <cstdint>
#include <cstring>

namespace {

// The fields of one matrix in a fixed order; the same walk packs and unpacks.
// `visit` takes a run of ints and its length, `counters` a run of 64-bit
// counters, which the pool holds as two ints each. Only the tables of the
// levels from `from` down are walked (the counters always).
static_assert(sizeof(long long) == 2 * sizeof(int), "a counter is two ints of the pool");

template <typename Visit, typename Counters>
void walk(Matrix& m, bool derived, int from, Visit&& visit, Counters&& counters) {
    int n = m.siz + 1;
    auto row = [&](int* r) { visit(r, n); };
    auto table = [&](int(*t)[MAXEL]) {
        for (int a = 0; a < n; ++a) row(t[a]);
    };
    if (derived) {
        visit(&m.t_elem, 1);
        visit(&m.t_ok, 1);
        visit(&m.fus_ok, 1);
    }
    counters(&m.totread, 1);
    counters(&m.negno_in, 1);
    counters(&m.ordno_in, 1);
    counters(&m.desno_in, 1);
    counters(&m.matno_in, 1);
    counters(&m.boxno_in, 1);
    counters(m.plusno_in, m.ncon);
    if (from <= L_NEG && has_neg(m)) row(m.neg);
    if (from <= L_ORD) table(m.ord);
    if (from <= L_DES) row(m.des);
    // join and meet follow from the order, so they are left out whenever ord is.
    if (derived && from <= L_ORD) {
        table(m.join);
        table(m.meet);
    }
    if (from <= L_ARO) {
        table(m.aro);
        if (derived) table(m.fus);
    }
    if (from <= L_BOX && has_box(m)) row(m.box);
    for (int i = 0; i < m.ncon; ++i) {
        // With from at L_CON + 1, connective 0 is skipped and those from 1 on are walked.
        if (from > L_CON + i) continue;
        if (m.conarity[i] == 0) visit(&m.connull[i], 1);
        if (m.conarity[i] == 1) row(m.conmon[i]);
        if (m.conarity[i] == 2) table(m.condy[i]);
    }
}

} // namespace

void pack_levels(PackedFile& file, const Matrix& m, int from) {
    // Taken before anything is appended, so start[k] points at the siz of matrix k.
    file.start.push_back(file.pool.size());
    file.pool.push_back(m.siz);
    file.pool.push_back(from);
    // The cast is harmless because both callbacks only read through their pointer.
    walk(
        const_cast<Matrix&>(m), file.derived, from,
        [&](int* v, int count) { file.pool.insert(file.pool.end(), v, v + count); },
        [&](long long* v, int count) {
            // Three counters take six ints; memcpy is used because the pool is aligned only for
            // int.
            std::size_t at = file.pool.size();
            file.pool.resize(at + 2 * static_cast<std::size_t>(count));
            std::memcpy(file.pool.data() + at, v, static_cast<std::size_t>(count) * sizeof *v);
        });
}

void pack_matrix(PackedFile& file, const Matrix& m) {
    pack_levels(file, m, L_SIZ);
}

void unpack_header(const PackedFile& file, Matrix& m) {
    // The file must have a header here, as the pointer is not tested.
    const Matrix& h = *file.header;
    for (int f = 0; f < NFLAGS; ++f) m.flags[f] = h.flags[f];
    m.ncon = h.ncon;
    for (int i = 0; i < h.ncon; ++i) {
        m.conarity[i] = h.conarity[i];
        for (int c = 0; c < NAMELEN; ++c) m.conname[i][c] = h.conname[i][c];
    }
}

void unpack_matrix(const PackedFile& file, std::size_t k, Matrix& m) {
    const int* p = file.pool.data() + file.start[k];
    // Must precede the walk, which reads its row length from m.siz.
    m.siz = *p++;
    const int from = *p++;
    walk(
        m, file.derived, from,
        [&](int* v, int count) {
            std::memcpy(v, p, static_cast<std::size_t>(count) * sizeof(int));
            p += count;
        },
        [&](long long* v, int count) {
            std::memcpy(v, p, static_cast<std::size_t>(count) * sizeof *v);
            p += 2 * count;
        });
    // Not in the pool, so a value left from the record's earlier use is cleared.
    m.totwritten = 0;
}
