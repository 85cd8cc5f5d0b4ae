// The homomorphism search: complete maps from a source matrix into a target
// that commute with every operation of the view and meet a condition of
// their kind.
#pragma once

#include "algebra/hom_info.h"

enum class HomKind { any, nonconstant, onto, injective };

// True when the complete map commutes with every operation of the views.
bool commutes(const OpView& s, const OpView& t, const int* h);

// A search from the empty map in two steps. The first reads no table of the
// target, only the facts of its elements, so that a caller holding its
// targets compactly lays out their tables only when the second step needs
// them: when the start is not `constant` and leaves some image.
struct MapStart {
    bool constant = false;    // the constant map onto the absorbing element will do
    std::uint32_t images = 0; // the images the first generator may take
};
MapStart map_start(const HomInfo& s, const HomInfo& t, HomKind kind);
bool map_from(const HomInfo& s, const HomInfo& t, HomKind kind, const MapStart& start, int* map);

// Extends the partial map (entries 0..s.n-1, -1 for none) to a complete map of
// the kind; on failure the map is unchanged.
bool find_map(const HomInfo& s, const HomInfo& t, HomKind kind, int* map);

// The same for two records whose headers agree, both read through the
// source's header: 1 when a map was found (and then map holds it), else 0
// and the map is unchanged.
int find_hom(const Matrix& source, const Matrix& target, HomKind kind, int* map);

// True when the complete map commutes with every operation that takes part.
bool is_homomorphism(const Matrix& source, const Matrix& target, const int* map);

// The search with domains alone, extending the partial map as find_map
// does: the one that the searches above turn to when the plain one runs
// long. For the tests.
bool map_with_domains(const HomInfo& s, const HomInfo& t, HomKind kind, int* map);
