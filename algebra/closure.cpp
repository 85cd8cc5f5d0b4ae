// A work list of the elements that entered the set and have not yet been
// combined: each is sent through the unary operations and combined in both
// argument orders with every element present, which reaches the same set as
// closing depth first, without recursion.
#include "closure.h"

namespace {

template <bool STOPS>
std::uint32_t close_set(const OpView& v, std::uint32_t closed, std::uint32_t added,
                        std::uint32_t stop) {
    std::uint32_t in = closed;
    // A set that holds every element is closed, whatever is pending.
    const std::uint32_t all = (1u << v.n) - 1;
    int pending[MAXEL];
    int np = 0;
    auto add = [&](std::uint8_t e) {
        if (e != NONE && (in >> e & 1u) == 0) {
            in |= 1u << e;
            pending[np++] = e;
        }
    };
    for (std::uint32_t b = added & ~closed; b != 0; b &= b - 1)
        add(static_cast<std::uint8_t>(__builtin_ctz(b)));
    while (np > 0 && in != all) {
        if (STOPS && (in & stop) != 0) return in;
        int x = pending[--np];
        for (int u = 0; u < v.nun; ++u) add(v.U(u, x));
        for (int y = 0; y < v.n; ++y) {
            if ((in >> y & 1u) == 0) continue;
            for (int b = 0; b < v.nbin; ++b) {
                add(v.B(b, x, y));
                add(v.B(b, y, x));
            }
        }
    }
    return in;
}

} // namespace

std::uint32_t closure(const OpView& v, std::uint32_t closed, std::uint32_t added) {
    return close_set<false>(v, closed, added, 0);
}

std::uint32_t closure_until(const OpView& v, std::uint32_t closed, std::uint32_t added,
                            std::uint32_t stop) {
    return close_set<true>(v, closed, added, stop);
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

// The work list of close_set as a bit set: each element taken from it adds
// its unary images and its pairs' images with every element present.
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
