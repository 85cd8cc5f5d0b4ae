/*
 * Walks the orders of one size, the uppers of each order and, when units are split, the prefixes
 * of each upper, handing out one part per call. All progress is kept in the PartSource, so a
 * single loop can stop and resume anywhere. Prefixes are loaded in chunks, each continuing from
 * the last prefix of the one before.
 */
#include "matgen_parts.h"

#include <algorithm>

PartSource part_source(const Generation& g, const std::vector<Order>& orders, const Matrix& header,
                       int residue, int modulus, bool split) {
    // Only pointers are kept, so the generation, orders and header must outlive the source.
    PartSource source;
    source.g = &g;
    source.orders = &orders;
    source.header = &header;
    source.residue = residue;
    source.modulus = modulus;
    source.split = split;
    source.split_depth = orders.empty() ? 0 : prefix_choices(orders.front().n);
    return source;
}

int prefix_choices(int n) {
    return n;
}

namespace {

// The prefixes of a unit found at once.
constexpr std::size_t PREFIX_CHUNK = 4096;

// The parts of the unit (o, u) from the prefix `from` on (from the first
// when it is null), leaving out `from` itself when `after`.
void load_prefixes(PartSource& s, const Order& o, const Upper& u, const std::uint8_t* from,
                   bool after) {
    const auto cells = static_cast<std::size_t>(s.split_depth);
    const std::size_t wanted = PREFIX_CHUNK + (after ? 1 : 0);
    s.prefixes = prefixes_over(*s.g, o, u, *s.header, s.split_depth, from, wanted);
    // A full chunk only suggests that more follow: if none do, the next load yields at most
    // `from`, which is skipped, and the unit ends.
    s.more_prefixes = s.prefixes.size() == wanted * cells;
    s.next_prefix = 0;
    if (after && s.prefixes.size() >= cells && std::equal(from, from + cells, s.prefixes.data()))
        s.next_prefix = cells;
}

} // namespace

bool next_part(PartSource& s, Part& part) {
    const std::vector<Order>& orders = *s.orders;
    const auto cells = static_cast<std::size_t>(s.split_depth);
    for (;;) {
        if (s.upper != nullptr && s.next_prefix == s.prefixes.size() && s.more_prefixes) {
            std::uint8_t last[MAXEL * MAXEL];
            // Copied out because load_prefixes replaces the vector before it compares against
            // `from`.
            std::copy_n(s.prefixes.data() + s.prefixes.size() - cells, cells, last);
            load_prefixes(s, orders[s.next_order - 1], *s.upper, last, true);
            continue;
        }
        if (s.upper == nullptr || s.next_prefix == s.prefixes.size()) {
            while (s.next_upper == s.uppers.size()) {
                if (s.next_order == orders.size()) return false;
                s.uppers = uppers_over(*s.g, orders[s.next_order++]);
                s.next_upper = 0;
            }
            s.upper = std::make_shared<const Upper>(std::move(s.uppers[s.next_upper++]));
            // One placeholder byte makes a whole unit count as one pending part.
            s.prefixes.assign(1, 0);
            s.more_prefixes = false;
            s.next_prefix = 0;
            if (s.split) load_prefixes(s, orders[s.next_order - 1], *s.upper, nullptr, false);
            if (s.prefixes.empty()) continue;
        }
        const std::size_t at = s.next_prefix;
        s.next_prefix += s.split ? cells : 1;
        // Skipped parts are numbered too: with residue 1 and modulus 3, parts 1, 4 and 7 are
        // returned.
        if (static_cast<int>(s.number++ % static_cast<std::size_t>(s.modulus)) != s.residue)
            continue;
        part.order = &orders[s.next_order - 1];
        part.upper = s.upper;
        part.depth = s.split ? s.split_depth : 0;
        if (s.split) std::copy_n(s.prefixes.data() + at, s.split_depth, part.prefix);
        return true;
    }
}

// `part` must be the one next_part returned last, since later chunks are loaded for the source's
// current order and upper.
void split_from(PartSource& s, const Part& part, const std::uint8_t* prefix) {
    s.split = true;
    load_prefixes(s, *part.order, *part.upper, prefix, false);
}

void search_part(const Generation& g, const Matrix& header, const Part& part,
                 const std::function<void(Matrix&)>& emit) {
    implications_over(g, *part.order, *part.upper, header, emit,
                      part.depth > 0 ? part.prefix : nullptr, part.depth);
}
