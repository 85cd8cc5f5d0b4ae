// nonconst FILE: the ordered pairs of matrices of FILE joined by a homomorphism
// that is not constant.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "homsearch/hom_pairs.h"

#define USAGE "usage: nonconst [-j N] [-r RES/MOD] [-q] [-e] FILE"

const Program<CommandLine> program{
    {"nonconst", USAGE,
     "Prints \"NontrivialHomomorphism mI mJ\" for every ordered pair of matrices of\n"
     "the stream FILE (numbered from 1 in file order, each matrix with itself\n"
     "included) such that a homomorphism that is not constant leads from the I-th\n"
     "into the J-th; - is standard input.\n",
     "nonconst", 1, "synopsis: nonconst <file of algebras>"},
    {{14, PAIR_ROWS<CommandLine>}, {14, HELP_ROWS<CommandLine>}}};

int main(int argc, char** argv) {
    return pair_main(argc, argv, program, HomKind::nonconstant, "NontrivialHomomorphism");
}
