// nonconst FILE: the ordered pairs of matrices of FILE joined by a homomorphism
// that is not constant.
#include "cli/RM_cmdline.h"
#include "homsearch/hom_pairs.h"

#define USAGE "usage: nonconst [-j N] [-r RES/MOD] [-q] [-e] FILE"

const ProgramSpec program{
    "nonconst",
    USAGE,
    USAGE "\n"
          "Prints \"NontrivialHomomorphism mI mJ\" for every ordered pair of matrices of\n"
          "the stream FILE (numbered from 1 in file order, each matrix with itself\n"
          "included) such that a homomorphism that is not constant leads from the I-th\n"
          "into the J-th; - is standard input.\n"
          "Options:\n" PAIR_OPTIONS_USAGE HELP_OPTIONS_USAGE
          "See nonconst(1) and matrixstream(5).\n",
    OPT_THREADS | OPT_SPLIT | OPT_QUIET | OPT_END_MARK,
    1,
    "synopsis: nonconst <file of algebras>"};

int main(int argc, char** argv) {
    return pair_main(argc, argv, program, HomKind::nonconstant, "NontrivialHomomorphism");
}
