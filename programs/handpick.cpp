// handpick: shows each matrix of standard input on the terminal and writes the
// ones the user keeps to standard output as a matrix stream.
#include "cli/RM_cmdline.h"
#include "cli/RM_shared_options.h"
#include "drivers/RM_pick.h"
#include "drivers/RM_select.h"
#include "output/RM_output.h"
#include "record/RM.h"

#define USAGE "usage: handpick [INFILE [OUTFILE]]"

// The operands are opened only once the terminal is, so the parser does
// not open them.
const Program<CommandLine> program{
    {"handpick", USAGE,
     "Shows each matrix of the stream on the terminal and asks \"Keep this matrix?\n"
     "(y/n/q)\"; y keeps it, n drops it, q (or the end of the terminal's input, an\n"
     "interrupt, a hang-up) stops; Y, N and Q as well. The kept matrices are written\n"
     "as a matrix stream, each as soon as it is kept. Needs a terminal (/dev/tty).\n",
     "handpick"},
    {{14, HELP_ROWS<CommandLine>}, {14, FILE_ROWS<CommandLine>}}};

int main(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv, program);
    // The terminal first: without one nothing is opened, and an OUTFILE is
    // left as it was.
    if (!open_terminal()) Abort("needs a terminal for its answers: cannot open /dev/tty", -1);
    open_operands(program.info, line.operands);
    stop_on_signals();
    selectmats(choose, PrintMode::stream);
    int status = close_output();
    // Stopped by the terminal: the kept matrices and the trailer are out, and
    // the status says the run was interrupted, 128 and the signal's number.
    return stopped_by_signal() != 0 ? 128 + stopped_by_signal() : status;
}
