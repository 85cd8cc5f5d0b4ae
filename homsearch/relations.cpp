// The relations of the pair driver: the same header shape, a size condition,
// then a search from the empty map.
#include "hmi.h"

namespace {

enum class Size { any, not_smaller, not_larger };

int relate(const Matrix& s, const Matrix& t, int (*search)(const Matrix&, const Matrix&, int*),
           Size size) {
    for (int k = 0; k < 7; ++k)
        if (s.flags[k] != t.flags[k]) return 0;
    if (s.ncon != t.ncon) return 0;
    if (size == Size::not_smaller && s.siz < t.siz) return 0;
    if (size == Size::not_larger && s.siz > t.siz) return 0;
    int map[MAXEL];
    for (int& e : map) e = -1;
    return search(s, t, map);
}

} // namespace

int homo(Matrix& source, Matrix& target) {
    return relate(source, target, homomorphism, Size::any);
}

int nt_homo(Matrix& source, Matrix& target) {
    return relate(source, target, nt_homomorphism, Size::any);
}

int epimorphic_image(Matrix& source, Matrix& target) {
    return relate(source, target, mapped_onto, Size::not_smaller);
}

int embedding(Matrix& source, Matrix& target) {
    return relate(source, target, injected_into, Size::not_larger);
}
