// kernsel: keeps the subdirectly irreducible matrices of standard input.
#include "RM.h"
#include "RM_cmdline.h"
#include "irreducible.h"

int main(int argc, char** argv) {
    selectmats(si, selection_mode(argc, argv));
    return 0;
}
