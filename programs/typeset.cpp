// typeset (installed also as mattex): a matrix stream in, one LaTeX document
// out. The second name exists because "typeset" is a builtin of bash, ksh
// and zsh, which a shell runs in place of the program.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "record/RM.h"

#ifndef PROGRAM_NAME
#define PROGRAM_NAME "typeset"
#endif

#define USAGE "usage: " PROGRAM_NAME " [INFILE [OUTFILE]]"

const Program<CommandLine> program{{PROGRAM_NAME, USAGE,
                                    "Writes every matrix of the stream as one LaTeX document.\n"
                                    "The same program is installed as typeset and as mattex; in\n"
                                    "bash, ksh and zsh \"typeset\" runs the shell's builtin, so\n"
                                    "call it mattex there (or env typeset, or by its path).\n",
                                    "typeset", -1, nullptr, true},
                                   {{14, HELP_ROWS<CommandLine>}, {14, FILE_ROWS<CommandLine>}}};

int main(int argc, char** argv) {
    parse_command_line(argc, argv, program);
    selectmats(True, PrintMode::tex);
    return close_output();
}
