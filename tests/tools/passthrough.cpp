// passthrough [MODE]: every matrix of standard input printed in MODE (default 2).
#include "RM.h"

#include <cstdlib>

int main(int argc, char** argv) {
    int mode = argc > 1 ? std::atoi(argv[1]) : 2;
    selectmats(True, mode);
    return 0;
}
