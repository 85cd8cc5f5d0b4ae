// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "RM.h"
#include "RM_cmdline.h"
#include "irreducible.h"

int main(int argc, char** argv) {
    SelectionOptions o = selection_options(argc, argv);
    selectmats_threads(si, o.mode, thread_count(o.threads));
    return 0;
}
