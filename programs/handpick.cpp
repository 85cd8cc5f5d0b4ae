// handpick: shows each matrix of standard input on the terminal and writes the
// ones the user keeps to standard output as a matrix stream.
#include "RM.h"
#include "RM_output.h"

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

int main() {
    tty = std::fopen("/dev/tty", "r");
    if (tty == nullptr)
        Abort("handpick needs a terminal for its answers: cannot open /dev/tty", -1);
    selectmats(choose, 2);
    return 0;
}
