// Repeated sweeps over every pair of a class until nothing merges, and every
// outer pair compared with every inner pair. A table entry that is not an
// element (a missing join, meet or fusion) imposes nothing: the comparison that
// would read it is skipped.
#include "congruence_literal.h"

namespace literal {

// Two elements are in one class exactly when their labels are equal, so renaming a label to one
// already in use merges two classes.
void adjust(const Matrix& m, int labels[MAXEL], int old_label, int new_label) {
    for (int e = 0; e <= m.siz; ++e)
        if (labels[e] == old_label) labels[e] = new_label;
}

// Applies one unary table to a pair in the same class: their images must share a class too.
// Returns 1 when that merged two classes, which tells the caller to sweep again.
int monex(const Matrix& m, const int table[MAXEL], int a, int b, int labels[MAXEL]) {
    if (!is_element(m, table[a]) || !is_element(m, table[b])) return 0;
    int x = labels[table[a]], y = labels[table[b]];
    if (x == y) return 0;
    adjust(m, labels, y, x);
    return 1;
}

namespace {

bool merge_images(const Matrix& m, int u, int v, int labels[MAXEL]) {
    if (!is_element(m, u) || !is_element(m, v)) return false;
    int x = labels[u], y = labels[v];
    if (x == y) return false;
    adjust(m, labels, y, x);
    return true;
}

} // namespace

// Puts a and b in each argument place in turn against every k, since a table need not be
// symmetric.
int dyex(const Matrix& m, const int table[MAXEL][MAXEL], int a, int b, int labels[MAXEL]) {
    bool changed = false;
    for (int k = 0; k <= m.siz; ++k) {
        if (merge_images(m, table[k][a], table[k][b], labels)) changed = true;
        if (merge_images(m, table[a][k], table[b][k], labels)) changed = true;
    }
    return changed ? 1 : 0;
}

// The results are joined with |=, which does not short-circuit, so every operation is applied even
// after an earlier one has merged something.
int extended(const Matrix& m, int labels[MAXEL], int a, int b) {
    int changed = 0;
    if (has_neg(m)) changed |= monex(m, m.neg, a, b, labels);
    if (has_box(m)) changed |= monex(m, m.box, a, b, labels);
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 1) changed |= monex(m, m.conmon[c], a, b, labels);
    changed |= dyex(m, m.aro, a, b, labels);
    if (has_lat(m)) {
        changed |= dyex(m, m.meet, a, b, labels);
        changed |= dyex(m, m.join, a, b, labels);
    }
    if (has_fus(m)) changed |= dyex(m, m.fus, a, b, labels);
    for (int c = 0; c < m.ncon; ++c)
        if (m.conarity[c] == 2) changed |= dyex(m, m.condy[c], a, b, labels);
    return changed;
}

// Builds the smallest congruence that puts a and b together. Setting one label suffices to start,
// as every class is still a single element. Each merge removes a class, so the sweeps end; a last
// sweep without a merge shows that the classes are closed under the operations.
int non_degenerate(const Matrix& m, int a, int b, int labels[MAXEL]) {
    for (int e = 0; e < MAXEL; ++e) labels[e] = -1;
    for (int e = 0; e <= m.siz; ++e) labels[e] = e;
    labels[b] = a;
    bool again = true;
    while (again) {
        again = false;
        for (int i = 0; i <= m.siz; ++i)
            for (int j = 0; j <= m.siz; ++j)
                if (i < j && labels[i] == labels[j] && extended(m, labels, i, j)) again = true;
    }
    // Renumbers the classes from 0 in the order of their smallest elements. Going through negative
    // labels keeps new numbers apart from old ones: {0, 1, 1, 3} becomes {-2, -3, -3, -4}, then
    // {0, 1, 1, 2}.
    int counter = -1;
    for (int e = 0; e <= m.siz; ++e)
        if (labels[e] >= 0) {
            --counter;
            adjust(m, labels, labels[e], counter);
        }
    if (counter == -1) return 0;
    for (int n = 0; - (n + 2) >= counter; ++n) adjust(m, labels, -(n + 2), n);
    return 1;
}

// Returns 1 when no two different elements share a class in both labellings, as with {0, 0, 1, 1}
// and {0, 1, 0, 1}. The second labelling is read from index 16 and si stores it at MAXEL, so the
// two numbers have to agree.
int orthogonal(const Matrix& m, const int labels[2 * MAXEL]) {
    for (int x = 0; x <= m.siz; ++x)
        for (int y = 0; y <= m.siz; ++y)
            if (x < y && labels[x] == labels[y] && labels[16 + x] == labels[16 + y]) return 0;
    return 1;
}

// Looks for two congruences, each generated by one pair, that have just the identity in common;
// finding them gives 0. Pairs are enough, because every congruence above the identity contains one
// generated by a pair. A one-element matrix has no pairs and gives 1.
int si(Matrix& m) {
    int labels[2 * MAXEL];
    for (int i = 0; i <= m.siz; ++i)
        for (int j = 0; j <= m.siz; ++j) {
            if (j >= i) continue;
            if (!non_degenerate(m, i, j, labels)) continue;
            for (int k = 0; k <= m.siz; ++k)
                for (int l = 0; l <= m.siz; ++l) {
                    if (l >= k) continue;
                    // Fills the upper half of labels; the lower half must survive, as it holds the
                    // outer congruence for the whole inner loop.
                    if (!non_degenerate(m, k, l, labels + MAXEL)) continue;
                    if (orthogonal(m, labels)) return 0;
                }
        }
    return 1;
}

} // namespace literal
