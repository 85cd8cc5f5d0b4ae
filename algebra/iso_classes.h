// The isomorphism classes met so far in a stream: the canonical key of each
// (its tables renumbered canonically, compared whole, so that two classes
// never merge) and the position of its first matrix. A class costs its key,
// the position and one slot of the table, whatever the size of the largest
// matrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IsoClasses {
    // Per class: the position (8 bytes), the key's length (2 bytes), the key.
    std::vector<std::uint8_t> arena;
    // Open addressing: 0 for a free slot, else the class's offset in the
    // arena plus one in the low 40 bits and 24 bits of its key's hash above.
    std::vector<std::uint64_t> slots;
    std::size_t count = 0;
};

// The position of the first matrix of the key's class; 0 when the class is
// new, and then it is added with `position` (at least 1).
long long find_or_add(IsoClasses& classes, const std::vector<std::uint8_t>& key,
                      long long position);
