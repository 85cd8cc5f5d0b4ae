// homomorphic FILE: the ordered pairs of matrices of FILE joined by a
// homomorphism.
#include "cli/RM_cmdline.h"
#include "homsearch/hom_pairs.h"

#define USAGE "usage: homomorphic [-j N] [-r RES/MOD] [-q] [-e] FILE"

const ProgramSpec program{
    "homomorphic",
    USAGE,
    USAGE "\n"
          "Prints \"Homomorphism mI mJ\" for every ordered pair of matrices of the stream\n"
          "FILE (numbered from 1 in file order, each matrix with itself included) such\n"
          "that a homomorphism leads from the I-th into the J-th; - is standard input.\n"
          "Options:\n" PAIR_OPTIONS_USAGE HELP_OPTIONS_USAGE
          "See homomorphic(1) and matrixstream(5).\n",
    OPT_THREADS | OPT_SPLIT | OPT_QUIET | OPT_END_MARK,
    1,
    "synopsis: homomorphic <file of algebras>"};

int main(int argc, char** argv) {
    return pair_main(argc, argv, program, HomKind::any, "Homomorphism");
}
