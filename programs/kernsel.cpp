// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_select.h"
#include "congruence.h"

#define USAGE "usage: kernsel [-u|-p|-t] [-j N] [-x] < STREAM"

const ProgramSpec program{
    "kernsel",
    USAGE,
    USAGE "\n"
          "Keeps the matrices of the matrix stream on standard input whose algebra is\n"
          "subdirectly irreducible, and writes them to standard output.\n" SELECTION_OPTIONS_USAGE
          "See kernsel(1) and matrixstream(5).\n",
    OPT_MODES | OPT_THREADS | OPT_INVERT,
    -1,
    nullptr,
    false};

int main(int argc, char** argv) {
    return selection_main(argc, argv, program, si);
}
