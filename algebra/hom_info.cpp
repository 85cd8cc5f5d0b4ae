/*
 * Computes from one operation view the facts that a homomorphism search uses to order and prune
 * its work. hom_info runs the steps and gathers their results in one HomInfo. element_signatures
 * hashes the masks that element_masks leaves there, so a caller of the separate parts must keep
 * that order. Closure over the image table decides both which elements lead the order and how
 * large a subalgebra each one generates.
 */
#include "algebra/hom_info.h"

#include "algebra/closure.h"
#include "algebra/congruence.h"
#include "record/RM_bits.h"

// Sending every source element to such an e is a homomorphism, so map_start can settle
// HomKind::any without a search. An undefined b(e, e) disqualifies e.
int absorbing_element(const OpView& t) {
    for (int e = 0; e < t.n; ++e) {
        bool fixed = true;
        for (int u = 0; u < t.nun && fixed; ++u) fixed = t.U(u, e) == e;
        for (int b = 0; b < t.nbin && fixed; ++b) fixed = t.B(b, e, e) == e;
        if (fixed) return e;
    }
    return -1;
}

// Greedy, not minimal: element 0 leads, so the result is 1 only when 0 alone generates everything.
// With four elements where 0 generates {0, 1, 3}, the order becomes 0, 2, 1, 3 and the result is
// 2.
int generator_order(const OpView& s, int order[MAXEL]) {
    ImageTable images;
    image_table(s, images);
    std::uint32_t in = 0;
    int count = 0;
    int forced[MAXEL];
    int nforced = 0;
    for (int g = 0; g < s.n; ++g) {
        if ((in >> g & 1u) != 0) continue;
        order[count++] = g;
        // What the set gains by closing it again is forced.
        std::uint32_t grown = closure(images, in, 1u << g);
        // Masking out g and the earlier set keeps an element from entering the order twice.
        for (std::uint32_t gained = grown & ~(in | 1u << g); gained != 0; gained &= gained - 1)
            forced[nforced++] = __builtin_ctz(gained);
        in = grown;
    }
    int generators = count;
    for (int k = 0; k < nforced; ++k) order[count++] = forced[k];
    return generators;
}

void element_masks(const OpView& v, HomInfo& info) {
    for (int x = 0; x < v.n; ++x) {
        info.unary_fixed[x] = info.binary_fixed[x] = info.binary_defined[x] = 0;
        for (int u = 0; u < v.nun; ++u)
            if (v.U(u, x) == x) info.unary_fixed[x] |= 1ULL << u;
        for (int b = 0; b < v.nbin; ++b) {
            if (v.B(b, x, x) == x) info.binary_fixed[x] |= 1ULL << b;
            if (v.B(b, x, x) != NONE) info.binary_defined[x] |= 1ULL << b;
        }
    }
}

// One undefined entry denies a binary operation both shapes.
void operation_shapes(const OpView& v, HomInfo& info) {
    info.unary_identity = info.binary_first = info.binary_second = 0;
    for (int u = 0; u < v.nun; ++u) {
        bool identity = true;
        for (int x = 0; x < v.n && identity; ++x) identity = v.U(u, x) == x;
        if (identity) info.unary_identity |= 1ULL << u;
    }
    for (int b = 0; b < v.nbin; ++b) {
        bool first = true, second = true;
        for (int x = 0; x < v.n; ++x)
            for (int y = 0; y < v.n; ++y) {
                first = first && v.B(b, x, y) == x;
                second = second && v.B(b, x, y) == y;
            }
        if (first) info.binary_first |= 1ULL << b;
        if (second) info.binary_second |= 1ULL << b;
    }
}

void element_signatures(const OpView& v, HomInfo& info) {
    ImageTable images;
    image_table(v, images);
    for (int x = 0; x < v.n; ++x) info.gen_size[x] = count_bits(closure(images, 1u << x));
    auto mix = [](std::uint64_t h, std::uint64_t value) {
        h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h * 0xbf58476d1ce4e5b9ULL;
    };
    std::uint64_t round[MAXEL];
    for (int x = 0; x < v.n; ++x)
        round[x] = mix(mix(mix(info.unary_fixed[x], info.binary_fixed[x]), info.binary_defined[x]),
                       static_cast<std::uint64_t>(info.gen_size[x]));
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads only the previous round, so the hash does not depend on how the elements
        // are numbered.
        std::uint64_t next[MAXEL];
        for (int x = 0; x < v.n; ++x) {
            std::uint64_t h = round[x];
            for (int u = 0; u < v.nun; ++u) h = mix(h, round[v.U(u, x)]);
            for (int b = 0; b < v.nbin; ++b) {
                std::uint8_t e = v.B(b, x, x);
                // NONE is no index into round, so an undefined result mixes in a fixed word.
                h = mix(h, e == NONE ? 0x5bd1e995ULL : round[e]);
            }
            next[x] = h;
        }
        for (int x = 0; x < v.n; ++x) round[x] = next[x];
    }
    for (int x = 0; x < v.n; ++x) info.refined[x] = static_cast<std::uint16_t>(round[x] >> 48);
}

HomInfo hom_info(const OpView& v) {
    HomInfo info;
    info.v = v;
    info.ngen = generator_order(v, info.order);
    info.absorbing = absorbing_element(v);
    info.total = !v.partial;
    element_masks(v, info);
    operation_shapes(v, info);
    element_signatures(v, info);
    info.simple = simple(v);
    return info;
}
