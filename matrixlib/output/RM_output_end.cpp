// Every write to standard output is checked: a program never reports success
// for output that was lost.
#include "output/RM_output.h"
#include "output/internal/RM_printers.h"

#include <cerrno>
#include <cstdio>

void check_output() {
    if (std::ferror(stdout)) Abort_write(errno);
}

void flush_printer(Printer& p) {
    flush_stream_writer(p);
}

void flush_output() {
    flush_stream_writer(standard_printer());
    if (std::fflush(stdout) != 0) Abort_write(errno);
    check_output();
}

int close_output() {
    flush_output();
    if (std::fclose(stdout) != 0) Abort_write(errno);
    return 0;
}

void write_summary(const char* program, long long read, long long kept,
                   std::chrono::steady_clock::time_point start) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s: %lld read, %lld kept, %.2f s\n", program, read, kept, seconds);
}
