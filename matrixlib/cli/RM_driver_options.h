// A program's command line turned into a run of a driver.
#pragma once

#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_pairs.h"
#include "drivers/RM_select.h"
#include "reader/RM_input.h"
#include "record/RM.h"

// The whole of a selection program whose command line is the print mode,
// -j, -x, -c and -v: the options, then the driver on standard input with the
// predicate, or with its inverse for -x. Returns the exit status.
int selection_main(int argc, char** argv, const Program<CommandLine>& program, Predicate predicate,
                   FusionUse fusion = FusionUse::always);
// The run's selection. With -c (line.count) only the number kept is written,
// and with -v the totals and the time go to standard error at the end.
// Returns the exit status.
int run_selection(const CommandLine& line, const ProgramInfo& program, Predicate predicate,
                  HeaderHook hook, FusionUse fusion);

// The options of a pair program's command line.
PairOptions pair_options(const CommandLine& line);
