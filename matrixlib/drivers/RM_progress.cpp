/*
 * Keeps one status line on standard error, redrawn in place as pairs are counted and erased at the
 * end, if that is a terminal.
 */
#include "drivers/internal/RM_progress.h"

#include <cstdio>
#include <unistd.h>

Progress::Progress(bool wanted, std::size_t total)
    : shown_(wanted && isatty(2) == 1), total_(total), start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void Progress::advance(std::size_t pairs) {
    done_ += pairs;
    if (!shown_) return;
    auto now = std::chrono::steady_clock::now();
    // Since last_ begins at start_, the first 250 ms draw nothing.
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    double elapsed = std::chrono::duration<double>(now - start_).count();
    // Extrapolates the average pace: 25 of 100 pairs in 10 s leaves 10 * 75 / 25 = 30 s.
    double left =
        done_ > 0 ? elapsed * static_cast<double>(total_ - done_) / static_cast<double>(done_) : 0;
    std::fprintf(stderr, "\r%zu of %zu pairs, %.0f s elapsed, about %.0f s left\033[K", done_,
                 total_, elapsed, left);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::finish() {
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    drawn_ = false;
}
