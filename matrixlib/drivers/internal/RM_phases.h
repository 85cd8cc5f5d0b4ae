// The selection on threads: serial and parallel phases in turn, as the pace
// of the run decides.
#pragma once

#include "drivers/RM_select.h"
#include "drivers/internal/RM_judge.h"
#include "output/RM_output.h"
#include "reader/RM_input.h"

// Reads the header and runs the phases to the end of the stream, then the
// mode's trailer. With measure_first the matrices go through the
// single-threaded loop until their cost says that threads pay; without it
// the threads take every matrix. A fault is left in `in`. Returns true when
// the predicate stopped the run.
bool run_phases(Input& in, const Judge& judge, PrintMode mode, int threads, HeaderHook hook,
                bool measure_first, SelectTotals* totals);

// run_phases for a plain predicate.
bool select_parallel_loop(Input& in, Predicate predicate, PrintMode mode, int threads,
                          HeaderHook hook, bool measure_first, SelectTotals* totals = nullptr);
// The same, measuring first; a fault in the stream ends through Abort.
void select_parallel(Input& in, Predicate predicate, PrintMode mode, int threads,
                     HeaderHook hook = nullptr, SelectTotals* totals = nullptr);
