// handpick: shows each matrix of standard input on the terminal and writes the
// ones the user keeps to standard output as a matrix stream.
#include "RM.h"
#include "RM_cmdline.h"
#include "RM_output.h"
#include "RM_select.h"

#include <cstdio>

namespace {

// The terminal the answers come from; standard input carries the stream.
FILE* tty = nullptr;

} // namespace

// y keeps the matrix, n drops it, q stops; every other character is skipped.
// The end of the terminal's input, or an error on it, counts as q, so that a
// closed terminal never leaves the program waiting.
int choose(Matrix& m) {
    displaymat(m, "Keep this matrix?  (y/n/q).....");
    for (;;) {
        int c = std::fgetc(tty);
        switch (c) {
        case 'y':
            return 1;
        case 'n':
            return 0;
        case 'q':
        case EOF:
            return -1;
        default:
            break;
        }
    }
}

const ProgramSpec program{
    "handpick",
    "usage: handpick < STREAM > KEPT",
    "usage: handpick < STREAM > KEPT\n"
    "Shows each matrix of the stream on standard input on the terminal and asks\n"
    "\"Keep this matrix?  (y/n/q)\"; y keeps it, n drops it, q (or the end of the\n"
    "terminal's input) stops. The kept matrices go to standard output as a\n"
    "matrix stream. Takes no options; needs a terminal (/dev/tty).\n"
    "  --help  show this text;  --version  show the version\n"
    "See handpick(1) and matrixstream(5).\n",
    0,
    -1,
    nullptr,
    false};

int main(int argc, char** argv) {
    parse_command_line(argc, argv, program);
    tty = std::fopen("/dev/tty", "r");
    if (tty == nullptr) Abort("needs a terminal for its answers: cannot open /dev/tty", -1);
    selectmats(choose, 2);
    return close_output();
}
