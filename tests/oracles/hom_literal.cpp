/*
 * Looks for a map of a wanted kind between matrices by backtracking. A relation compares header
 * shape and sizes, then searches from an all -1 map; the search guesses one image, lets propagated
 * fill in or reject what follows, and recurses, testing its condition on complete maps alone. The
 * driver streams the file and puts outer and inner matrices through a relation.
 */
#include "hom_literal.h"

#include "output/RM_output.h"
#include "propagation.h"
#include "reader/RM_input.h"

namespace literal {

namespace {

using Condition = bool (*)(const Matrix&, const Matrix&, const int*);

bool none(const Matrix&, const Matrix&, const int*) {
    return true;
}

// siz is the largest element, not the count, so a source with siz 0 has no pair to compare and
// yields false.
bool not_constant(const Matrix& s, const Matrix&, const int* g) {
    for (int x = 0; x <= s.siz; ++x)
        for (int y = x + 1; y <= s.siz; ++y)
            if (g[x] != g[y]) return true;
    return false;
}

bool onto(const Matrix& s, const Matrix& t, const int* g) {
    for (int e = 0; e <= t.siz; ++e) {
        bool hit = false;
        for (int x = 0; x <= s.siz; ++x) hit = hit || g[x] == e;
        if (!hit) return false;
    }
    return true;
}

bool one_to_one(const Matrix& s, const Matrix&, const int* g) {
    for (int x = 0; x <= s.siz; ++x)
        for (int y = x + 1; y <= s.siz; ++y)
            if (g[x] == g[y]) return false;
    return true;
}

// Each level assigns at least one more element, so the recursion ends; h is written on success
// alone.
int search(const Matrix& a, const Matrix& b, int* h, Condition condition) {
    int g[MAXEL];
    copy_h(a, h, g);
    int j = 0;
    while (j <= a.siz && h[j] >= 0) ++j;
    if (j > a.siz) return condition(a, b, g) ? 1 : 0;
    for (int c = 0; c <= b.siz; ++c) {
        // Restart from h for each candidate, since propagated may have written forced images into
        // g before the deeper search failed. With h = {0, -1, -1}, trying c = 0 may also set g[2];
        // c = 1 must see -1 there again.
        copy_h(a, h, g);
        g[j] = c;
        if (!propagated(a, b, g)) continue;
        if (!search(a, b, g, condition)) continue;
        copy_h(a, g, h);
        return 1;
    }
    return 0;
}

// The sign of size picks the size condition: with 1, s.siz 2 and t.siz 3 give 0 unsearched, as
// three elements cannot cover four.
int relate(Matrix& s, Matrix& t, int (*find)(const Matrix&, const Matrix&, int*), int size) {
    for (int k = 0; k < 7; ++k)
        if (s.flags[k] != t.flags[k]) return 0;
    if (s.ncon != t.ncon) return 0;
    if (size > 0 && s.siz < t.siz) return 0;
    if (size < 0 && s.siz > t.siz) return 0;
    int map[MAXEL];
    for (int& e : map) e = -1;
    return find(s, t, map);
}

} // namespace

int homomorphism(const Matrix& s, const Matrix& t, int* map) {
    return search(s, t, map, none);
}
int nt_homomorphism(const Matrix& s, const Matrix& t, int* map) {
    return search(s, t, map, not_constant);
}
int mapped_onto(const Matrix& s, const Matrix& t, int* map) {
    return search(s, t, map, onto);
}
int injected_into(const Matrix& s, const Matrix& t, int* map) {
    return search(s, t, map, one_to_one);
}

int homo(Matrix& s, Matrix& t) {
    return relate(s, t, homomorphism, 0);
}
int nt_homo(Matrix& s, Matrix& t) {
    return relate(s, t, nt_homomorphism, 0);
}
int epimorphic_image(Matrix& s, Matrix& t) {
    return relate(s, t, mapped_onto, 1);
}
int embedding(Matrix& s, Matrix& t) {
    return relate(s, t, injected_into, -1);
}

void relatemats(Relation relation, const char* path, const char* label) {
    Input outer_in;
    if (!input_open(outer_in, path)) Abort("cannot open the file", -1);
    std::unique_ptr<Matrix> outer = mat_initial();
    outer->totread = outer->totwritten = 0;
    read_header(outer_in, *outer);
    bool stopped = false;
    for (int more = newsiz(outer_in, *outer); more == 1 && !stopped;
         more = newcase(outer_in, *outer)) {
        ++outer->totread;
        clear_label(*outer);
        Input inner_in;
        if (!input_open(inner_in, path)) Abort("cannot open the file", -1);
        std::unique_ptr<Matrix> inner = mat_initial();
        inner->totread = inner->totwritten = 0;
        read_header(inner_in, *inner);
        for (int in_more = newsiz(inner_in, *inner); in_more == 1;
             in_more = newcase(inner_in, *inner)) {
            ++inner->totread;
            clear_label(*inner);
            int r = relation(*outer, *inner);
            if (r == -1) {
                // The break leaves just the inner loop, so inner_in is still closed; the flag then
                // ends the outer one.
                stopped = true;
                break;
            }
            if (r == 1) print_related(*outer, *inner, label);
        }
        input_close(inner_in);
    }
    input_close(outer_in);
}

} // namespace literal
