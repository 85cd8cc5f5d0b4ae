// nonconst FILE: the ordered pairs of matrices of FILE joined by a homomorphism
// that is not constant.
#include "RM_help.h"
#include "hmi.h"
#include "hom_search.h"
#include "pair_cmdline.h"

const char* const usage =
    "usage: nonconst [-j N] [-r RES/MOD] [-q] FILE\n"
    "Prints \"NontrivialHomomorphism mI mJ\" for every ordered pair of matrices of the stream "
    "FILE\n"
    "(numbered from 1 in file order, each matrix with itself included) such that\n"
    "a homomorphism that is not constant leads from the I-th into the J-th.\n" PAIR_OPTIONS_USAGE
    "See nonconst(1) and matrixstream(5).\n";

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "nonconst", usage);
    PairOptions options;
    const char* path =
        pair_command_line(argc, argv, "synopsis: nonconst <file of algebras>", options);
    relate_file_hom(HomKind::nonconstant, path, "NontrivialHomomorphism", options);
    return 0;
}
