// The pair driver's output reaches its reader while the run goes on: a pair
// found early is not held back in the buffer until the run ends.
#include "drivers/RM_pairs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// 64 rows of 40 ms each on one thread, 2.5 s in all; only the first row
// relates, to the first matrix: one line of 14 bytes, far from filling the
// buffer.
[[noreturn]] void slow_run_with_one_early_pair(int out) {
    dup2(out, 1);
    close(out);
    PairOptions options;
    options.threads = 1;
    run_pair_rows(
        64,
        [] {
            return
                [](const std::size_t* rows, std::size_t count, std::vector<signed char>* results) {
                    for (std::size_t r = 0; r < count; ++r) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(40));
                        results[r].assign(64, 0);
                        if (rows[r] == 0) results[r][0] = 1;
                    }
                };
        },
        "Homomorphism", options);
    std::fflush(stdout);
    _exit(0);
}

TEST(PairOutput, APairFoundEarlyArrivesWithinAboutHalfASecond) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const Clock::time_point start = Clock::now();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_ends[0]);
        slow_run_with_one_early_pair(pipe_ends[1]);
    }
    close(pipe_ends[1]);
    std::string text;
    double first = -1;
    char buf[256];
    for (ssize_t n; (n = read(pipe_ends[0], buf, sizeof buf)) > 0;) {
        if (first < 0) first = std::chrono::duration<double>(Clock::now() - start).count();
        text.append(buf, static_cast<std::size_t>(n));
    }
    const double end = std::chrono::duration<double>(Clock::now() - start).count();
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(text, "Homomorphism m1 m1\n");
    // The first block (16 rows, 0.64 s) ends after the half second: its line
    // is flushed with it, long before the run's end.
    EXPECT_GT(end, 2.0);
    EXPECT_LT(first, end - 1.0) << "first line at " << first << " s of " << end << " s";
}

} // namespace
