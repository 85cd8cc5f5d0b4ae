// Shows one matrix on the user's terminal, every level, numbered by its place
// in the input, with a prompt after it.
#include "output/RM_output.h"
#include "record/RM.h"

#include <cstdio>

void displaymat(Matrix& m, const char* prompt) {
    FILE* tty = std::fopen("/dev/tty", "w");
    if (tty == nullptr) return; // nothing is written through a stream that failed to open
    // A printer of its own: every level, and the counters of the standard
    // printer untouched.
    Printer printer;
    printer.singlematrix = 1;
    // Cursor home and clear the screen, leaving the terminal's scrollback
    // alone (the clear command erases that too, on many terminals).
    std::fputs("\033[H\033[2J", tty);
    printmat(printer, m, PrintMode::plain, 1, tty);
    std::fprintf(tty, "\n\n %s", prompt);
    std::fclose(tty);
}
