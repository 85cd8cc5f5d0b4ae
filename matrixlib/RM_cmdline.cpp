#include "RM_cmdline.h"

#include "RM.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

SelectionOptions selection_options(int argc, char** argv) {
    SelectionOptions o;
    int c;
    while ((c = getopt(argc, argv, "uptj:x")) != -1) {
        if (c == 'p') o.mode = 1;
        if (c == 't') o.mode = 3;
        if (c == 'x') o.invert = true;
        if (c == 'j') {
            char* end = nullptr;
            long n = std::strtol(optarg, &end, 10);
            if (end == optarg || *end != 0 || n < 1 || n > 1024)
                Abort("Option -j wants a number of threads from 1 to 1024", -1);
            o.threads = static_cast<int>(n);
        }
    }
    return o;
}

int thread_count(int threads) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (cores <= 0) cores = 1;
    // The reader and the writer have threads of their own; more evaluating
    // threads than the cores left for them only compete for those cores.
    int room = cores >= 4 ? cores - 2 : cores;
    if (threads <= 0) return room;
    return threads < room ? threads : room;
}
