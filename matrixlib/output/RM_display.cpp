// Shows one matrix on the user's terminal, every level, numbered by its place
// in the input, with a prompt after it.
#include "RM.h"
#include "RM_output.h"

#include <cstdio>
#include <cstdlib>

void displaymat(Matrix& m, const char* prompt) {
    FILE* tty = std::fopen("/dev/tty", "w");
    if (tty == nullptr) return; // nothing is written through a stream that failed to open
    singlematrix = 1;
    // A fixed command: nothing from the input reaches the shell.
    int status = std::system("clear > /dev/tty");
    (void)status;
    printmat(m, 1, 1, tty);
    std::fprintf(tty, "\n\n %s", prompt);
    singlematrix = 0;
    std::fclose(tty);
}
