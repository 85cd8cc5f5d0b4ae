// A record, for a matrix of n elements:
//   a byte: n - 1 in bits 0-3, then PARTIAL, SIMPLE, ONE_GENERATOR, SHARED;
//   gen_size: n bytes; refined: n 16-bit values (unaligned);
//   the masks: per element unary_fixed, binary_fixed and binary_defined, in
//     as many bytes as the file's numbers of unary and binary tables need;
//   the upper tables (negation, then implication, fusion, meet and join) or,
//     when SHARED, the number of the earlier matrix whose record holds them;
//   the lower tables (necessity and the connectives).
// Tables are laid out as op_view lays them, at a stride of n instead of 16.
#include "algebra/hom_store.h"

#include "algebra/congruence.h"
#include "record/RM.h"

#include <cstring>

namespace {

constexpr std::uint8_t SIZE = 0x0f, PARTIAL = 0x10, SIMPLE = 0x20, ONE_GENERATOR = 0x40,
                       SHARED = 0x80;

// Where the parts of a record of n elements lie.
struct Layout {
    int n;
    std::size_t unary_bytes, binary_bytes; // of one element's masks
    std::size_t gen, refined, masks, tail, upper, lower;
};

Layout layout(const HomStore& store, int n) {
    Layout l;
    l.n = n;
    const auto un = static_cast<std::size_t>(n);
    l.unary_bytes = static_cast<std::size_t>(store.nun + 7) / 8;
    l.binary_bytes = static_cast<std::size_t>(store.nbin + 7) / 8;
    l.gen = 1;
    l.refined = l.gen + un;
    l.masks = l.refined + 2 * un;
    l.tail = l.masks + un * (l.unary_bytes + 2 * l.binary_bytes);
    l.upper = static_cast<std::size_t>(store.upper_un * n + store.upper_bin * n * n);
    l.lower = static_cast<std::size_t>((store.nun - store.upper_un) * n +
                                       (store.nbin - store.upper_bin) * n * n);
    return l;
}

std::uint8_t* record(const HomStore& store, std::size_t j) {
    std::uint8_t* group = store.groups[j / HomStore::GROUP].get();
    std::uint32_t at;
    std::memcpy(&at, group + 4 * (j % HomStore::GROUP), 4);
    return group + at;
}

int record_n(const std::uint8_t* r) {
    return (r[0] & SIZE) + 1;
}

const std::uint8_t* upper_tables(const HomStore& store, const std::uint8_t* r, const Layout& l) {
    if ((r[0] & SHARED) == 0) return r + l.tail;
    std::uint32_t owner;
    std::memcpy(&owner, r + l.tail, 4);
    return record(store, owner) + l.tail;
}

const std::uint8_t* lower_tables(const std::uint8_t* r, const Layout& l) {
    return r + l.tail + ((r[0] & SHARED) != 0 ? 4 : l.upper);
}

// Copies `tables` unary tables then `binary` binary tables of n entries a row
// to the view's places at a stride of 16. A row is copied as 16 bytes where
// that stays inside the tables copied (one fixed move), and as its n entries
// where it would reach past them: what follows may be another record, whose
// facts another thread is writing.
const std::uint8_t* spread(const std::uint8_t* from, int n, int unary, int binary,
                           std::uint8_t* unary_to, std::uint8_t* binary_to) {
    const auto un = static_cast<std::size_t>(n);
    const std::uint8_t* const end =
        from + un * (static_cast<std::size_t>(unary) + static_cast<std::size_t>(binary) * un);
    auto row = [&](std::uint8_t* to) {
        if (end - from >= static_cast<std::ptrdiff_t>(MAXEL))
            std::memcpy(to, from, MAXEL);
        else
            std::memcpy(to, from, un);
        from += un;
    };
    for (int u = 0; u < unary; ++u, unary_to += MAXEL) row(unary_to);
    for (int b = 0; b < binary; ++b, binary_to += MAXEL * MAXEL)
        for (std::size_t x = 0; x < un; ++x) row(binary_to + x * MAXEL);
    return from;
}

// The shape of a record's view, without its tables.
OpView record_shape(const HomStore& store, const std::uint8_t* r) {
    OpView v;
    v.n = record_n(r);
    v.nun = store.nun;
    v.nbin = store.nbin;
    v.upper_un = store.upper_un;
    v.upper_bin = store.upper_bin;
    v.partial = (r[0] & PARTIAL) != 0;
    return v;
}

// The tables of a record's view: where they already lie at a stride of 16
// (sixteen elements and no lower tables), else copied into scratch.
void record_tables(const HomStore& store, const std::uint8_t* r, const Layout& l,
                   std::uint8_t* scratch, OpView& v) {
    const std::uint8_t* upper = upper_tables(store, r, l);
    if (v.n == MAXEL && l.lower == 0) {
        v.tables = upper;
        return;
    }
    std::uint8_t* binary = scratch + static_cast<std::size_t>(v.nun) * MAXEL;
    spread(upper, v.n, v.upper_un, v.upper_bin, scratch, binary);
    spread(lower_tables(r, l), v.n, v.nun - v.upper_un, v.nbin - v.upper_bin,
           scratch + static_cast<std::size_t>(v.upper_un) * MAXEL,
           binary + static_cast<std::size_t>(v.upper_bin) * MAXEL * MAXEL);
    v.tables = scratch;
}

// The view's tables at a stride of n, the upper ones then the lower ones.
void squeeze(const OpView& v, int first_unary, int unary, int first_binary, int binary,
             std::uint8_t* to) {
    const auto n = static_cast<std::size_t>(v.n);
    for (int u = first_unary; u < first_unary + unary; ++u, to += n)
        std::memcpy(to, v.tables + u * MAXEL, n);
    for (int b = first_binary; b < first_binary + binary; ++b)
        for (std::size_t x = 0; x < n; ++x, to += n)
            std::memcpy(to, v.tables + v.nun * MAXEL + b * MAXEL * MAXEL + x * MAXEL, n);
}

void put_bits(std::uint8_t* to, std::size_t bytes, std::uint64_t bits) {
    for (std::size_t k = 0; k < bytes; ++k) to[k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

std::uint64_t get_bits(const std::uint8_t* from, std::size_t bytes) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < bytes; ++k) bits |= static_cast<std::uint64_t>(from[k]) << (8 * k);
    return bits;
}

// An element that every operation sends to itself, as its masks say.
bool absorbs(const HomStore& store, std::uint64_t unary_fixed, std::uint64_t binary_fixed) {
    return unary_fixed == (1ULL << store.nun) - 1 && binary_fixed == (1ULL << store.nbin) - 1;
}

void seal_group(HomStore& store) {
    std::size_t k = store.open_at.size();
    if (k == 0) return;
    std::size_t head = 4 * k;
    std::size_t size = head + store.open.size();
    std::unique_ptr<std::uint8_t[]> group(new std::uint8_t[size]);
    for (std::size_t i = 0; i < k; ++i) {
        auto at = static_cast<std::uint32_t>(head + store.open_at[i]);
        std::memcpy(group.get() + 4 * i, &at, 4);
    }
    std::memcpy(group.get() + head, store.open.data(), store.open.size());
    store.groups.push_back(std::move(group));
    store.open.clear();
    store.open_at.clear();
}

} // namespace

void store_append(HomStore& store, const OpView& v) {
    if (store.count == UINT32_MAX) Abort_text("too many matrices in one file");
    if (store.open_at.size() == HomStore::GROUP) seal_group(store);
    store.nun = v.nun;
    store.nbin = v.nbin;
    store.upper_un = v.upper_un;
    store.upper_bin = v.upper_bin;
    Layout l = layout(store, v.n);
    std::uint8_t upper[MAXTABLES];
    squeeze(v, 0, v.upper_un, 0, v.upper_bin, upper);
    bool shared =
        v.n == store.last_upper_n && std::memcmp(upper, store.last_upper.data(), l.upper) == 0;
    if (!shared) {
        store.last_upper.assign(upper, upper + l.upper);
        store.last_upper_n = v.n;
        store.last_owner = static_cast<std::uint32_t>(store.count);
    }
    std::size_t at = store.open.size();
    store.open_at.push_back(static_cast<std::uint32_t>(at));
    store.open.resize(at + l.tail + (shared ? 4 : l.upper) + l.lower);
    std::uint8_t* r = store.open.data() + at;
    r[0] = static_cast<std::uint8_t>((v.n - 1) | (v.partial ? PARTIAL : 0) | (shared ? SHARED : 0));
    std::uint8_t* to = r + l.tail;
    if (shared) {
        std::memcpy(to, &store.last_owner, 4);
        to += 4;
    } else {
        std::memcpy(to, upper, l.upper);
        to += l.upper;
    }
    squeeze(v, v.upper_un, v.nun - v.upper_un, v.upper_bin, v.nbin - v.upper_bin, to);
    ++store.count;
}

void store_close(HomStore& store) {
    seal_group(store);
    std::vector<std::uint8_t>().swap(store.open);
    std::vector<std::uint32_t>().swap(store.open_at);
    std::vector<std::uint8_t>().swap(store.last_upper);
}

void store_facts(HomStore& store, std::size_t j, std::uint8_t* scratch) {
    std::uint8_t* r = record(store, j);
    Layout l = layout(store, record_n(r));
    OpView v = record_shape(store, r);
    record_tables(store, r, l, scratch, v);
    HomInfo info;
    element_masks(v, info);
    element_signatures(v, info);
    if (simple(v)) r[0] |= SIMPLE;
    if (info.gen_size[0] == v.n) r[0] |= ONE_GENERATOR; // element 0 generates everything
    std::uint8_t* mask = r + l.masks;
    for (int x = 0; x < v.n; ++x) {
        r[l.gen + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(info.gen_size[x]);
        std::memcpy(r + l.refined + 2 * static_cast<std::size_t>(x), &info.refined[x], 2);
        put_bits(mask, l.unary_bytes, info.unary_fixed[x]);
        mask += l.unary_bytes;
        put_bits(mask, l.binary_bytes, info.binary_fixed[x]);
        mask += l.binary_bytes;
        put_bits(mask, l.binary_bytes, info.binary_defined[x]);
        mask += l.binary_bytes;
    }
}

void store_target(const HomStore& store, std::size_t j, HomInfo& info) {
    const std::uint8_t* r = record(store, j);
    Layout l = layout(store, record_n(r));
    info.v = record_shape(store, r);
    info.total = !info.v.partial;
    info.absorbing = -1;
    const std::uint8_t* mask = r + l.masks;
    const bool bytes = l.unary_bytes == 1 && l.binary_bytes == 1; // the usual header
    for (int x = 0; x < l.n; ++x) {
        info.gen_size[x] = r[l.gen + static_cast<std::size_t>(x)];
        std::memcpy(&info.refined[x], r + l.refined + 2 * static_cast<std::size_t>(x), 2);
        if (bytes) {
            info.unary_fixed[x] = mask[0];
            info.binary_fixed[x] = mask[1];
            info.binary_defined[x] = mask[2];
            mask += 3;
        } else {
            info.unary_fixed[x] = get_bits(mask, l.unary_bytes);
            mask += l.unary_bytes;
            info.binary_fixed[x] = get_bits(mask, l.binary_bytes);
            mask += l.binary_bytes;
            info.binary_defined[x] = get_bits(mask, l.binary_bytes);
            mask += l.binary_bytes;
        }
        if (info.absorbing < 0 && absorbs(store, info.unary_fixed[x], info.binary_fixed[x]))
            info.absorbing = x;
    }
}

void store_tables(const HomStore& store, std::size_t j, std::uint8_t* scratch, OpView& v) {
    const std::uint8_t* r = record(store, j);
    record_tables(store, r, layout(store, v.n), scratch, v);
}

void store_source(const HomStore& store, std::size_t j, std::uint8_t* scratch, HomInfo& info) {
    store_target(store, j, info);
    store_tables(store, j, scratch, info.v);
    info.ngen = generator_order(info.v, info.order);
    info.simple = stored_simple(store, j);
    operation_shapes(info.v, info);
}

int stored_size(const HomStore& store, std::size_t j) {
    return record_n(record(store, j));
}

bool stored_total(const HomStore& store, std::size_t j) {
    return (record(store, j)[0] & PARTIAL) == 0;
}

bool stored_simple(const HomStore& store, std::size_t j) {
    return (record(store, j)[0] & SIMPLE) != 0;
}

bool stored_one_generator(const HomStore& store, std::size_t j) {
    return (record(store, j)[0] & ONE_GENERATOR) != 0;
}

bool stored_absorbing(const HomStore& store, std::size_t j) {
    const std::uint8_t* r = record(store, j);
    Layout l = layout(store, record_n(r));
    const std::uint8_t* mask = r + l.masks;
    for (int x = 0; x < l.n; ++x, mask += l.unary_bytes + 2 * l.binary_bytes)
        if (absorbs(store, get_bits(mask, l.unary_bytes),
                    get_bits(mask + l.unary_bytes, l.binary_bytes)))
            return true;
    return false;
}

int stored_gen_size(const HomStore& store, std::size_t j, int x) {
    const std::uint8_t* r = record(store, j);
    return r[1 + x];
}

std::uint16_t stored_refined(const HomStore& store, std::size_t j, int x) {
    const std::uint8_t* r = record(store, j);
    std::uint16_t h;
    std::memcpy(&h, r + 1 + record_n(r) + 2 * x, 2);
    return h;
}
