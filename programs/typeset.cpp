// typeset: a matrix stream in, one LaTeX document out.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_output.h"
#include "RM_select.h"

#define USAGE "usage: typeset [INFILE [OUTFILE]]"

const ProgramSpec program{"typeset",
                          USAGE,
                          USAGE "\n"
                                "Writes every matrix of the stream as one LaTeX document.\n"
                                "Options:\n" HELP_OPTIONS_USAGE FILES_USAGE
                                "See typeset(1) and matrixstream(5).\n",
                          OPT_FILES,
                          -1,
                          nullptr,
                          false};

int main(int argc, char** argv) {
    parse_command_line(argc, argv, program);
    selectmats(True, 3);
    return close_output();
}
