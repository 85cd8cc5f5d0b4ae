// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_help.h"
#include "RM_invert.h"
#include "irreducible.h"

const char* const usage =
    "usage: kernsel [-u|-p|-t] [-j N] [-x] < STREAM\n"
    "Keeps the matrices of the matrix stream on standard input whose algebra is\n"
    "subdirectly irreducible, and writes them to standard output.\n" SELECTION_OPTIONS_USAGE
    "See kernsel(1) and matrixstream(5).\n";

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "kernsel", usage);
    SelectionOptions o = selection_options(argc, argv);
    selectmats_threads(o.invert ? inverted(si) : si, o.mode, thread_count(o.threads));
    return 0;
}
