// matgen's own options, one table row each, and what they ask for.
#pragma once

#include "cli/RM_cmdline.h"
#include "producer/matgen_generation.h"
#include "producer/matgen_orders.h"

#include <vector>

extern const OwnOption matgen_options[];
extern const int matgen_noptions;

struct Request {
    int low = 2, high = 4; // -s: the sizes
    OrderKind orders = OrderKind::lattice;
    bool orders_only = false; // --orders
    Generation g;             // all but the formulas, which need the header
};

// Reads the program's own options; ends through option_fault at a bad value.
Request read_request(const CommandLine& line, const ProgramSpec& program);
