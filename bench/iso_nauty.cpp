// Canonical forms through nauty, for the comparison of iso_bench: the
// matrix as a coloured digraph, its canonical labelling, the elements taken
// in that order and then, stably, by the number of other elements below
// them, so that the numbering is canonical and a linear extension of the
// order. Vertices: one per element; one per entry of each unary table,
// between the element and its image; two per entry of each binary table
// (one taking the first argument and the result, one taking the second
// argument into the first). Colours: the elements by the number below and
// by designation, every other vertex by its table and role. Arcs: x -> y for
// x below y in the order, and the arcs of the entries.
#include "iso_nauty.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#include <nautinv.h>
#include <nauty.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <vector>

bool nauty_canonical(const IsoTables& t, std::uint8_t* number) {
    const int n = t.n;
    const int vertices = n + n * t.nun + 2 * n * n * t.nbin;
    const int m = SETWORDSNEEDED(vertices);
    nauty_check(WORDSIZE, m, vertices, NAUTYVERSIONID);
    std::vector<graph> g(static_cast<std::size_t>(m) * static_cast<std::size_t>(vertices), 0);
    std::vector<graph> canonical(g.size(), 0);
    auto arc = [&](int from, int to) { ADDONEARC(g.data(), from, to, m); };
    std::vector<long> colour(static_cast<std::size_t>(vertices));
    std::vector<int> below(static_cast<std::size_t>(n), 0);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (y != x && (t.above[y] >> x & 1u) != 0) ++below[static_cast<std::size_t>(x)];
    for (int x = 0; x < n; ++x) {
        colour[static_cast<std::size_t>(x)] =
            2 * below[static_cast<std::size_t>(x)] + (t.designated >> x & 1u);
        for (int y = 0; y < n; ++y)
            if (y != x && (t.above[x] >> y & 1u) != 0) arc(x, y);
    }
    // Colours of the gadgets lie above every element's.
    long next_colour = 2 * MAXEL + 2;
    int v = n;
    for (int u = 0; u < t.nun; ++u, ++next_colour)
        for (int x = 0; x < n; ++x, ++v) {
            colour[static_cast<std::size_t>(v)] = next_colour;
            arc(x, v);
            if (t.un[u][x] != NONE_ELEMENT) arc(v, t.un[u][x]);
        }
    for (int b = 0; b < t.nbin; ++b, next_colour += 2)
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y, v += 2) {
                colour[static_cast<std::size_t>(v)] = next_colour;
                colour[static_cast<std::size_t>(v + 1)] = next_colour + 1;
                arc(x, v);
                arc(y, v + 1);
                arc(v + 1, v);
                if (t.bin[b][x][y] != NONE_ELEMENT) arc(v, t.bin[b][x][y]);
            }
    // The colouring as nauty takes it: vertices cell by cell, in the order of
    // the colours, ptn 0 at the end of each cell.
    std::vector<int> lab(static_cast<std::size_t>(vertices)), ptn(lab.size()), orbits(lab.size());
    for (int k = 0; k < vertices; ++k) lab[static_cast<std::size_t>(k)] = k;
    std::stable_sort(lab.begin(), lab.end(), [&](int a, int c) {
        return colour[static_cast<std::size_t>(a)] < colour[static_cast<std::size_t>(c)];
    });
    for (int k = 0; k < vertices; ++k)
        ptn[static_cast<std::size_t>(k)] =
            k + 1 < vertices &&
                    colour[static_cast<std::size_t>(lab[static_cast<std::size_t>(k)])] ==
                        colour[static_cast<std::size_t>(lab[static_cast<std::size_t>(k + 1)])]
                ? 1
                : 0;
    DEFAULTOPTIONS_DIGRAPH(options);
    options.getcanon = TRUE;
    options.defaultptn = FALSE;
    statsblk stats;
    densenauty(g.data(), lab.data(), ptn.data(), orbits.data(), &options, &stats, m, vertices,
               canonical.data());
    // The elements in canonical order, then stably by the number below.
    std::vector<int> order;
    for (int k = 0; k < vertices; ++k)
        if (lab[static_cast<std::size_t>(k)] < n) order.push_back(lab[static_cast<std::size_t>(k)]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
        return below[static_cast<std::size_t>(a)] < below[static_cast<std::size_t>(c)];
    });
    for (int k = 0; k < n; ++k)
        number[order[static_cast<std::size_t>(k)]] = static_cast<std::uint8_t>(k);
    return stats.errstatus == 0;
}
