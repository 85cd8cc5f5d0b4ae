// matgen's options, one table row each, and what they ask for.
#pragma once

#include "cli/RM_cmdline.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"

#include <span>

struct Request {
    int low = 2, high = 4; // -s: the sizes
    OrderKind orders = OrderKind::lattice;
    bool orders_only = false; // --orders
    Generation g;             // all but the formulas, which need the header
};

// What matgen's command line sets: the shared settings and the request.
struct MatgenLine : CommandLine {
    Request request;
};

// The rows of matgen's options, in the order of its help.
extern const std::span<const OptionRow<MatgenLine>> matgen_rows;

// What the rows cannot check one at a time: a connective given twice, more
// than 32, -d top over posets, --orders with tables to search. Ends through
// option_fault.
void check_request(const MatgenLine& line, const ProgramInfo& program);

// Compiles the axioms and the -n formulas of the command line against the
// header into the request's generation. A formula that does not compile ends
// through option_fault. With --orders the formulas speak of the order's
// operations (&, v) and of a -> b = b. The laws the axioms imply are added
// (add_implied_laws, add_implied_lattice_laws).
void compile_axioms(MatgenLine& line, const Matrix& header, const ProgramInfo& program);
