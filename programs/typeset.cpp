// typeset: a matrix stream in, one LaTeX document out.
#include "RM.h"
#include "RM_help.h"

const char* const usage =
    "usage: typeset < STREAM > DOCUMENT.tex\n"
    "Writes every matrix of the matrix stream on standard input as one LaTeX\n"
    "document on standard output. Takes no options.\n"
    "  --help  show this text;  --version  show the version\n"
    "See typeset(1) and matrixstream(5).\n";

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "typeset", usage);
    selectmats(True, 3);
    return 0;
}
