#include "producer/matgen_progress.h"

#include "output/RM_output.h"

#include <cstdio>
#include <unistd.h>

Progress::Progress(bool wanted)
    : shown_(wanted && isatty(2) == 1), last_(std::chrono::steady_clock::now()) {}

void Progress::beat(long long count) {
    if (!shown_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\r%d elements: %lld %s, %.0f a second", size_, count, matrices_word(count),
                 seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
    if (done_ > 0 && orders_ > 0)
        std::fprintf(stderr, ", %zu of %zu orders, about %.0f s left", done_, orders_,
                     seconds * static_cast<double>(orders_ - done_) / static_cast<double>(done_));
    else if (done_ > 0)
        std::fprintf(stderr, ", %zu orders", done_);
    std::fputs("\033[K", stderr);
    drawn_ = true;
}

void Progress::clear() {
    if (drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
}
