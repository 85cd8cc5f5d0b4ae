// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "algebra/congruence.h"
#include "cli/RM_cmdline.h"
#include "cli/RM_driver_options.h"
#include "record/RM.h"

#define USAGE "usage: kernsel [-u|-p|-P|-t|-c] [-j N] [-x] [-v] [INFILE [OUTFILE]]"

const Program<CommandLine> program{
    {"kernsel", USAGE,
     "Keeps the matrices of the stream whose algebra is subdirectly irreducible.\n", "kernsel", -1,
     nullptr, true},
    selection_tables<CommandLine>()};

int main(int argc, char** argv) {
    // The predicate reads the fusion only through the operation view, which
    // takes it when the header has it.
    return selection_main(argc, argv, program, si, FusionUse::when_has_fus);
}
