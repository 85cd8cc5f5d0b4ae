// The matrices of a pair file, held for the homomorphism search. Each takes
// room in proportion to its own size:
// - its tables at a stride of n, so a two-element matrix takes a few dozen
//   bytes, not the room of a sixteen-element one;
// - the tables of the upper levels once for a run of matrices that shares
//   them, as the stream itself does;
// - the facts about its elements that a search filters with.
// The view a search reads, at a stride of 16, is made again when needed.
#pragma once

#include "algebra/hom_info.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct HomStore {
    // The shape of the file's views, the same for every matrix.
    int nun = 0, nbin = 0, upper_un = 0, upper_bin = 0;
    std::size_t count = 0;
    // Matrices in groups of GROUP: the offsets of the group's records from
    // the start of the group, then the records. A group is allocated at its
    // exact size once it is full, so the store never holds twice its room.
    static constexpr std::size_t GROUP = 1024;
    std::vector<std::unique_ptr<std::uint8_t[]>> groups;
    std::vector<std::uint8_t> open; // the records of the group being filled
    std::vector<std::uint32_t> open_at;
    // The upper tables last written in full, and the matrix that holds them.
    std::vector<std::uint8_t> last_upper;
    int last_upper_n = 0;
    std::uint32_t last_owner = 0;
};

// Appends the tables of a view; its facts are filled by store_facts.
void store_append(HomStore& store, const OpView& v);
// Closes the last group; nothing is appended after it.
void store_close(HomStore& store);
// Finds and keeps the facts of matrix j: whether it is simple and whether
// element 0 generates it, and for each element the three masks, the size of
// the subalgebra it generates and its refined hash. Matrices may be filled on
// several threads at once, each its own.
void store_facts(HomStore& store, std::size_t j, std::uint8_t* scratch);

// Matrix j as a target: the shape of its view (its tables not yet at hand),
// the absorbing element and the facts of every element; not the generator
// order, ngen or simplicity, which a search reads of its source only.
void store_target(const HomStore& store, std::size_t j, HomInfo& info);
// The tables of matrix j's view (v as store_target made it): copied into
// scratch (room for MAXTABLES bytes) unless they already lie at a stride of
// 16.
void store_tables(const HomStore& store, std::size_t j, std::uint8_t* scratch, OpView& v);
// Matrix j as a source: everything hom_info finds (simplicity as kept).
void store_source(const HomStore& store, std::size_t j, std::uint8_t* scratch, HomInfo& info);

// What the pair programs filter with before any search.
int stored_size(const HomStore& store, std::size_t j);
bool stored_total(const HomStore& store, std::size_t j);
bool stored_simple(const HomStore& store, std::size_t j);
bool stored_one_generator(const HomStore& store, std::size_t j);
bool stored_absorbing(const HomStore& store, std::size_t j);
int stored_gen_size(const HomStore& store, std::size_t j, int x);
std::uint16_t stored_refined(const HomStore& store, std::size_t j, int x);
