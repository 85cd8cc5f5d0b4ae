// Canonical forms of matrices: a numbering of the elements that depends only
// on the isomorphism class, so that two matrices of one stream are isomorphic
// exactly when their tables, renumbered, are equal. Isomorphisms carry every
// table that the stream has: negation, order, designated set, implication,
// necessity and each extra connective by position. The numbering is a linear
// extension of the order (a below b gets the lower number). Where the
// numbering decides a derived table (join and meet over an order that is no
// lattice, a fusion that does not residuate), a matrix written in it may be
// derived otherwise by the reader: see canonical_form_rederived.
#pragma once

#include "record/RM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The tables an isomorphism must carry, as bytes; an entry that is not an
// element (outside the format) is NONE_ELEMENT and is carried to itself.
constexpr std::uint8_t NONE_ELEMENT = 255;
struct IsoTables {
    int n = 0;
    int nun = 0, nbin = 0, nconst = 0;
    std::uint8_t un[2 + MAXCON][MAXEL];
    // The implication, the connectives, and the derived tables that the
    // numbering decides (join, meet and fusion; see iso_tables).
    std::uint8_t bin[4 + MAXCON][MAXEL][MAXEL];
    std::uint8_t constant[MAXCON];
    std::uint32_t above[MAXEL]; // bit y of above[x]: x <= y
    std::uint32_t designated = 0;
};
IsoTables iso_tables(const Matrix& m);

// number[x]: the place of element x in the canonical numbering.
struct CanonicalForm {
    int n = 0;
    std::uint8_t number[MAXEL];
};
CanonicalForm canonical_form(const IsoTables& t);
inline CanonicalForm canonical_form(const Matrix& m) {
    return canonical_form(iso_tables(m));
}

// Whether the tables carry derived ones that the numbering decides.
bool numbering_decides_derived(const Matrix& m, const IsoTables& t);
// Whether a reader that reads m written in `number` derives those tables
// again as m's own, renumbered.
bool rederives_alike(const Matrix& m, const std::uint8_t* number);
// The least canonical candidate under which rederives_alike holds: the same
// for every matrix of a class, since an isomorphism carries the derived
// tables and so the candidates that keep them. n is 0 when no candidate
// does.
CanonicalForm canonical_form_rederived(const Matrix& m, const IsoTables& t);

// The tables renumbered by `number` (a permutation of 0..n-1), packed into
// bytes: equal for two matrices of one stream exactly when the numberings
// carry one onto the other. With the canonical numbering it is the key of the
// class.
void renumbered_key(const IsoTables& t, const std::uint8_t* number, std::vector<std::uint8_t>& key);

// m with its elements renumbered (x becomes number[x]) in every table it
// holds, read ones and derived ones alike; counters, header and label kept.
void renumber(const Matrix& m, const std::uint8_t* number, Matrix& out);
