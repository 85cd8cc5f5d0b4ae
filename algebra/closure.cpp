// Closures over the images of each element and each pair: a work list of the
// elements that entered the set and have not yet been combined, as a bit set.
#include "closure.h"

void image_table(const OpView& v, ImageTable& t) {
    t.n = v.n;
    auto bit = [](std::uint8_t e) { return e != NONE ? 1u << e : 0u; };
    for (int x = 0; x < v.n; ++x) {
        std::uint32_t images = 0;
        for (int u = 0; u < v.nun; ++u) images |= bit(v.U(u, x));
        t.unary[x] = images;
    }
    for (int x = 0; x < v.n; ++x)
        for (int y = x; y < v.n; ++y) {
            std::uint32_t images = 0;
            for (int b = 0; b < v.nbin; ++b) images |= bit(v.B(b, x, y)) | bit(v.B(b, y, x));
            t.pair[x][y] = t.pair[y][x] = images;
        }
}

void image_table(const Matrix& m, ImageTable& t) {
    const int n = m.siz + 1;
    const unsigned largest = static_cast<unsigned>(m.siz);
    t.n = n;
    // An entry that is not an element (a missing bound) adds nothing.
    auto bit = [largest](int e) {
        return static_cast<unsigned>(e) <= largest ? 1u << static_cast<unsigned>(e) : 0u;
    };
    for (int x = 0; x < n; ++x) {
        t.unary[x] = 0;
        for (int y = 0; y < n; ++y) t.pair[x][y] = 0;
    }
    each_operation(
        m, m,
        [&](const int* row, bool) {
            for (int x = 0; x < n; ++x) t.unary[x] |= bit(row[x]);
        },
        [&](const int(*table)[MAXEL], bool) {
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) t.pair[x][y] |= bit(table[x][y]);
        });
    for (int x = 0; x < n; ++x)
        for (int y = x + 1; y < n; ++y) t.pair[x][y] = t.pair[y][x] = t.pair[x][y] | t.pair[y][x];
}

namespace {

// Each element taken from the work list adds its unary images and its
// pairs' images with every element present, which reaches the same set as
// closing depth first, without recursion.
template <bool STOPS>
std::uint32_t close_by_images(const ImageTable& t, std::uint32_t closed, std::uint32_t added,
                              std::uint32_t stop) {
    const std::uint32_t all = (1u << t.n) - 1;
    std::uint32_t in = closed | added;
    std::uint32_t pending = added & ~closed;
    while (pending != 0 && in != all) {
        if (STOPS && (in & stop) != 0) return in;
        const int x = __builtin_ctz(pending);
        pending &= pending - 1;
        std::uint32_t images = t.unary[x];
        for (std::uint32_t ys = in; ys != 0; ys &= ys - 1) images |= t.pair[x][__builtin_ctz(ys)];
        pending |= images & ~in;
        in |= images;
    }
    return in;
}

} // namespace

std::uint32_t closure(const ImageTable& t, std::uint32_t closed, std::uint32_t added) {
    return close_by_images<false>(t, closed, added, 0);
}

std::uint32_t closure_until(const ImageTable& t, std::uint32_t closed, std::uint32_t added,
                            std::uint32_t stop) {
    return close_by_images<true>(t, closed, added, stop);
}
