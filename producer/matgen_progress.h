// matgen's progress line on a terminal's standard error.
#pragma once

#include <chrono>
#include <cstddef>

// A progress line on a terminal's standard error, four times a second at
// most: the size at work, its matrices so far and the rate, the orders of
// the size done and an estimate of the time left. It is drawn from the
// matrices written and from the parts of the search finished, so that it
// moves on through a stretch that finds nothing.
class Progress {
  public:
    // Shown only when wanted and standard error is a terminal.
    explicit Progress(bool wanted);
    // The rate is of the size at work, from when it began.
    void begin(int size, std::size_t orders) {
        size_ = size;
        orders_ = orders;
        done_ = 0;
        start_ = std::chrono::steady_clock::now();
    }
    // For every matrix written: looks at the clock once in 256 matrices.
    void written(long long count) {
        if ((count & 255) == 0) beat(count);
    }
    // The orders of the size whose parts are all written.
    void orders_done(std::size_t done) { done_ = done; }
    // How many orders the size has, once they are all grown.
    void orders_of_size(std::size_t orders) { orders_ = orders; }
    // Draws the line, at most four times a second.
    void beat(long long count);
    // Erases the line, so that what is written to the same terminal next
    // starts at the left.
    void clear();

  private:
    bool shown_, drawn_ = false;
    int size_ = 0;
    std::size_t orders_ = 0, done_ = 0;
    std::chrono::steady_clock::time_point start_, last_;
};
