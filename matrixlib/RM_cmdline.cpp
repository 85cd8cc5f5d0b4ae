#include "RM_cmdline.h"

#include <unistd.h>

int selection_mode(int argc, char** argv) {
    int mode = 2;
    int c;
    while ((c = getopt(argc, argv, "upt")) != -1) {
        if (c == 'p') mode = 1;
        if (c == 't') mode = 3;
    }
    return mode;
}
