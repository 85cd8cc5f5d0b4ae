// isosel's selection: the first matrix of each isomorphism class in stream
// order, or the copies, each labelled with the first of its class; with
// `canonical` each written in its canonical numbering.
#pragma once

#include "algebra/canonical.h"
#include "algebra/iso_classes.h"
#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "record/RM.h"

#include <cstdint>
#include <memory>
#include <vector>

// The matrices written in their canonical numbering. The written counters
// follow what was written, not what was read, since two matrices that share
// an order in the input may not share it once renumbered.
struct CanonicalWriter {
    ProducedStream stream;
    std::unique_ptr<Matrix> next = mat_initial();
};

struct IsoSelection {
    bool copies = false;    // keep the copies, not the first of each class
    bool canonical = false; // write each kept matrix in its canonical numbering
    long long kept = 0, read = 0;
    IsoClasses classes;
    std::vector<std::uint8_t> key;
    CanonicalWriter writer;
};

// The numbering a matrix is written in with -C, from its canonical form:
// the canonical one, where the reader derives the derived tables again as
// they were. Else the least canonical candidate under which it does, a
// class invariant too. Else, when no candidate does, the matrix's own
// numbering: it is written as it was read, the same algebra, if not in a
// numbering its class shares.
void written_numbering(const Matrix& m, const IsoTables& tables, CanonicalForm& form);

// The staged predicate over the selection, which must outlive it: the
// canonical form is found on any thread, the class decided in stream order.
StagedPredicate iso_predicate(IsoSelection& selection);
