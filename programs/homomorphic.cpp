// homomorphic FILE: the ordered pairs of matrices of FILE joined by a
// homomorphism.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "homsearch/hom_pairs.h"

// FILE has no brackets because it must be given, while the four options may be left out.
#define USAGE "usage: homomorphic [-j N] [-r RES/MOD] [-q] [-e] FILE"

const Program<CommandLine> program{
    {"homomorphic", USAGE,
     "Prints \"Homomorphism mI mJ\" for every ordered pair of matrices of the stream\n"
     "FILE (numbered from 1 in file order, each matrix with itself included) such\n"
     "that a homomorphism leads from the I-th into the J-th; - is standard input.\n",
     "homomorphic", 1, "synopsis: homomorphic <file of algebras>"},
    {{14, PAIR_ROWS<CommandLine>}, {14, HELP_ROWS<CommandLine>}}};

int main(int argc, char** argv) {
    // HomKind::any is the only choice made here about which maps count. The last argument is the
    // word that opens each printed line, as the help text shows.
    return pair_main(argc, argv, program, HomKind::any, "Homomorphism");
}
