/*
 * Keeps a set of byte keys by linear probing over an arena that only grows. A lookup starts at the
 * key's hash, passes over slots whose tag differs and compares whole keys in the arena; a miss
 * appends the key and takes the free slot where the probe stopped. Nothing is removed, so the
 * first free slot proves a key absent.
 */
#include "algebra/iso_classes.h"

#include <cstring>

namespace {

constexpr std::uint64_t OFFSET_BITS = 40;
constexpr std::uint64_t OFFSET_MASK = (1ULL << OFFSET_BITS) - 1;

std::uint64_t hash_of(const std::uint8_t* key, std::size_t length) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t k = 0; k < length; ++k) h = (h ^ key[k]) * 0x100000001b3ULL;
    // Folds high bits into the low ones, which pick the starting slot.
    return h ^ (h >> 29);
}

bool same_key(const IsoClasses& c, std::uint64_t offset, const std::vector<std::uint8_t>& key) {
    std::uint16_t length;
    // Keys of any length leave entries unaligned, hence the copy.
    std::memcpy(&length, c.arena.data() + offset + 8, 2);
    return length == key.size() &&
           std::memcmp(c.arena.data() + offset + 10, key.data(), length) == 0;
}

// Room for twice the classes, so that a search stops within a few slots.
void grow(IsoClasses& c) {
    std::vector<std::uint64_t> old;
    old.swap(c.slots);
    // The size stays a power of two, as the mask requires.
    c.slots.assign(old.empty() ? 1024 : 2 * old.size(), 0);
    const std::size_t mask = c.slots.size() - 1;
    for (std::uint64_t s : old) {
        if (s == 0) continue;
        const std::uint64_t offset = (s & OFFSET_MASK) - 1;
        std::uint16_t length;
        std::memcpy(&length, c.arena.data() + offset + 8, 2);
        // A slot keeps only the hash's top bits, so the rest is recomputed from the key.
        std::size_t at =
            static_cast<std::size_t>(hash_of(c.arena.data() + offset + 10, length)) & mask;
        while (c.slots[at] != 0) at = (at + 1) & mask;
        c.slots[at] = s;
    }
}

} // namespace

long long find_or_add(IsoClasses& c, const std::vector<std::uint8_t>& key, long long position) {
    // Growing comes before probing because it moves the slots. At most half are used, so every
    // probe ends: with 1024 slots, the 513th class doubles them.
    if (2 * (c.count + 1) > c.slots.size()) grow(c);
    const std::uint64_t h = hash_of(key.data(), key.size());
    const std::uint64_t tag = h >> OFFSET_BITS;
    const std::size_t mask = c.slots.size() - 1;
    std::size_t at = static_cast<std::size_t>(h) & mask;
    for (; c.slots[at] != 0; at = (at + 1) & mask) {
        const std::uint64_t s = c.slots[at];
        if ((s >> OFFSET_BITS) != tag) continue;
        const std::uint64_t offset = (s & OFFSET_MASK) - 1;
        if (!same_key(c, offset, key)) continue;
        long long first;
        std::memcpy(&first, c.arena.data() + offset, 8);
        return first;
    }
    const std::uint64_t offset = c.arena.size();
    const auto length = static_cast<std::uint16_t>(key.size());
    c.arena.resize(c.arena.size() + 10 + key.size());
    std::memcpy(c.arena.data() + offset, &position, 8);
    std::memcpy(c.arena.data() + offset + 8, &length, 2);
    std::memcpy(c.arena.data() + offset + 10, key.data(), key.size());
    // Adding one keeps the slot nonzero even at offset 0 with tag 0.
    c.slots[at] = (tag << OFFSET_BITS) | (offset + 1);
    ++c.count;
    return 0;
}
