// An ordered partition of the elements, the state of an individualisation
// and refinement search: cells in a row, each cell's elements together.
#pragma once

#include "record/RM.h"

#include <cstdint>
#include <utility>

// cell[x] is the position where x's cell starts, which is what refinement
// counts by, and length[s] the length of the cell at s.
struct Partition {
    int n = 0;
    std::uint8_t elem[MAXEL];
    std::uint8_t cell[MAXEL];
    std::uint8_t length[MAXEL];
    bool discrete() const {
        for (int s = 0; s < n; s += length[s])
            if (length[s] > 1) return false;
        return true;
    }
};

// Sorts each cell by key (stably) and splits it where the key changes; true
// when a cell was split. The cells keep their places, so a key that no
// renumbering changes gives a partition that no renumbering changes; inline,
// as the searches call it at every node.
inline bool split_cells(Partition& p, const std::uint64_t* key) {
    bool split = false;
    for (int s = 0; s < p.n;) {
        const int len = p.length[s];
        if (len > 1) {
            std::uint8_t* e = p.elem + s;
            for (int i = 1; i < len; ++i)
                for (int j = i; j > 0 && key[e[j]] < key[e[j - 1]]; --j) std::swap(e[j], e[j - 1]);
            int start = s;
            for (int i = 1; i <= len; ++i)
                if (i == len || key[e[i]] != key[e[i - 1]]) {
                    p.length[start] = static_cast<std::uint8_t>(s + i - start);
                    for (int k = start; k < s + i; ++k)
                        p.cell[p.elem[k]] = static_cast<std::uint8_t>(start);
                    if (i < len) split = true;
                    start = s + i;
                }
        }
        s += len;
    }
    return split;
}

// p with the element at place `at` of the cell that starts at `start` made
// a cell of its own, first, the rest of the cell after it.
inline Partition individualise(const Partition& p, int start, int at) {
    Partition q = p;
    std::swap(q.elem[start], q.elem[at]);
    const int len = p.length[start];
    q.length[start] = 1;
    q.length[start + 1] = static_cast<std::uint8_t>(len - 1);
    q.cell[q.elem[start]] = static_cast<std::uint8_t>(start);
    for (int k = start + 1; k < start + len; ++k)
        q.cell[q.elem[k]] = static_cast<std::uint8_t>(start + 1);
    return q;
}
