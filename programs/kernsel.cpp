// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "algebra/congruence.h"
#include "cli/RM_cmdline.h"
#include "cli/RM_driver_options.h"
#include "record/RM.h"

#define USAGE "usage: kernsel [-u|-p|-P|-t|-c] [-j N] [-x] [-v] [INFILE [OUTFILE]]"

const ProgramSpec program{
    "kernsel",
    USAGE,
    USAGE "\n"
          "Keeps the matrices of the stream whose algebra is subdirectly irreducible.\n"
          "Options:\n" SELECTION_OPTIONS_USAGE HELP_OPTIONS_USAGE FILES_USAGE
          "See kernsel(1) and matrixstream(5).\n",
    OPT_MODES | OPT_THREADS | OPT_INVERT | OPT_FILES | OPT_COUNT | OPT_SUMMARY,
    -1,
    nullptr};

int main(int argc, char** argv) {
    // The predicate reads the fusion only through the operation view, which
    // takes it when the header has it.
    return selection_main(argc, argv, program, si, FusionUse::when_has_fus);
}
