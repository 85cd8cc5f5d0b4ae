/*
 * Cuts the search over a list of orders into numbered parts and runs one part at a time. Each
 * order yields uppers, each upper becomes a unit, and each unit is dealt out as shares. Shares of
 * one unit hold it jointly, and with it the plan that the first of them makes.
 */
#include "producer/matgen_parts.h"

#include <algorithm>

// With 10 orders a unit gets 25 shares; up to 4 orders give 64, and more than 128 give 1.
std::size_t shares_per_unit(std::size_t orders) {
    constexpr std::size_t SHARES = 256; // of a size, over all its units
    return std::clamp<std::size_t>(SHARES / std::max<std::size_t>(orders, 1), 1, 64);
}

PartSource part_source(const Generation& g, const std::vector<Order>& orders, int residue,
                       int modulus, bool cut) {
    PartSource source;
    source.g = &g;
    source.orders = &orders;
    source.residue = residue;
    source.modulus = modulus;
    source.shares = cut ? shares_per_unit(orders.size()) : 1;
    source.next_share = source.shares; // no unit at work yet
    return source;
}

// Parts point into the orders, which must outlive them.
bool next_part(PartSource& s, Part& part) {
    const std::vector<Order>& orders = *s.orders;
    for (;;) {
        if (s.next_share == s.shares) {
            Upper upper;
            while (!s.walking || !next_upper(s.walk, upper)) {
                if (s.next_order == orders.size()) return false;
                s.walk = upper_walk(*s.g, orders[s.next_order++]);
                s.walking = true;
            }
            s.unit = std::make_shared<Unit>();
            s.unit->upper = std::move(upper);
            s.unit->number = ++s.units;
            s.next_share = 0;
        }
        const std::size_t share = s.next_share++;
        const std::size_t number = s.number++;
        // A share passed over has still used up its number, so the numbering is the same for every
        // residue.
        if (static_cast<int>(number % static_cast<std::size_t>(s.modulus)) != s.residue) continue;
        part.order = &orders[s.next_order - 1];
        part.unit = s.unit;
        part.share = share;
        part.shares = s.shares;
        return true;
    }
}

void search_part(const Generation& g, const Matrix& header, const Part& part,
                 const std::function<void(Matrix&)>& emit, SearchCache& cache) {
    Unit& unit = *part.unit;
    // Units are numbered within a size; the size makes the number the run's.
    const std::size_t number = unit.number | static_cast<std::size_t>(part.order->n) << 48;
    if (part.shares == 1) {
        implications_over(g, *part.order, unit.upper, header, emit, &cache, number);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(unit.planning);
        // Shares arriving later wait on the lock, then find the plan made.
        if (!unit.planned)
            unit.plan = plan_unit(g, *part.order, unit.upper, header, 8 * part.shares);
        unit.planned = true;
    }
    const std::size_t prefixes = plan_size(unit.plan);
    // Neighbouring shares meet without gap or overlap: 10 prefixes in 4 shares split at 0, 2, 5,
    // 7, 10.
    implications_below(g, *part.order, unit.upper, header, unit.plan,
                       part.share * prefixes / part.shares,
                       (part.share + 1) * prefixes / part.shares, emit, cache, number);
}
