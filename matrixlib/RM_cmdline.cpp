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
    if (threads > 0) return threads;
    int n = static_cast<int>(std::thread::hardware_concurrency());
    return n > 0 ? n : 1;
}
