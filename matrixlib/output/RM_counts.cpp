// The counts that programs print of the matrices they made or kept.
#include "output/RM_output.h"

#include <cstdio>

const char* matrices_word(long long count) {
    return count == 1 ? "matrix" : "matrices";
}

void print_size_count(int n, long long count) {
    std::printf("%d elements: %lld %s\n", n, count, matrices_word(count));
}

void print_total_count(long long count) {
    std::printf("Total: %lld %s\n", count, matrices_word(count));
}
