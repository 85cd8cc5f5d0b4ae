// matgen's progress line on a terminal's standard error, and what an
// interrupted count says.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

// A progress line on a terminal's standard error, redrawn four times a
// second by a thread of its own: the size at work, its matrices so far and
// the rate, the orders of the size done and an estimate of the time left.
// So it moves on through a stretch that finds nothing, and through a single
// order that takes minutes. The run only stores what the line shows.
class Progress {
  public:
    // Shown only when wanted and standard error is a terminal.
    explicit Progress(bool wanted);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // The rate is of the size at work, from when it began.
    void begin(int size, std::size_t orders);
    // The matrices of the size so far.
    void written(long long count) { count_.store(count, std::memory_order_relaxed); }
    // The orders of the size whose parts are all written.
    void orders_done(std::size_t done) { done_.store(done, std::memory_order_relaxed); }
    // How many orders the size has, once they are all grown.
    void orders_of_size(std::size_t orders) { orders_.store(orders, std::memory_order_relaxed); }
    // Erases the line until the next size begins, so that what is written
    // to the same terminal next starts at the left.
    void clear();

  private:
    void draw();
    void loop();

    const bool shown_;
    std::atomic<int> size_{0};
    std::atomic<long long> count_{0};
    std::atomic<std::size_t> orders_{0}, done_{0};
    std::chrono::steady_clock::time_point start_;
    std::mutex mu_; // guards the terminal's line and the fields below
    std::condition_variable wake_;
    bool drawn_ = false, paused_ = true, over_ = false;
    std::thread drawer_;
};

// Until it is destroyed, SIGINT and SIGTERM end a count with what it has
// counted so far on standard error, marked incomplete, and then the signal's
// own end. The counts are stored as the run goes.
class InterruptedCount {
  public:
    InterruptedCount();
    ~InterruptedCount();
    InterruptedCount(const InterruptedCount&) = delete;
    InterruptedCount& operator=(const InterruptedCount&) = delete;
    static void size_begun(int size);
    static void counted(long long of_size, long long total);
};
