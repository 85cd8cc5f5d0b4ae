// passthrough [MODE [THREADS]]: every matrix of standard input printed in MODE
// (default 2), by the single-threaded driver or on THREADS threads.
#include "drivers/RM_select.h"
#include "record/RM.h"

#include <cstdlib>

int main(int argc, char** argv) {
    int mode = argc > 1 ? std::atoi(argv[1]) : 2;
    int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    selectmats_threads(True, static_cast<PrintMode>(mode), threads, nullptr, FusionUse::never);
    return 0;
}
