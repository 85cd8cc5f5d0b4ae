// typeset: a matrix stream in, one LaTeX document out.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_output.h"
#include "RM_select.h"

const ProgramSpec program{
    "typeset",
    "usage: typeset < STREAM > DOCUMENT.tex",
    "usage: typeset < STREAM > DOCUMENT.tex\n"
    "Writes every matrix of the matrix stream on standard input as one LaTeX\n"
    "document on standard output. Takes no options.\n"
    "  --help  show this text;  --version  show the version\n"
    "See typeset(1) and matrixstream(5).\n",
    0,
    -1,
    nullptr,
    false};

int main(int argc, char** argv) {
    parse_command_line(argc, argv, program);
    selectmats(True, 3);
    return close_output();
}
