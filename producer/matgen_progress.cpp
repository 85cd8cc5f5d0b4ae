/*
 * A drawing thread shows the run's progress, and a signal handler reports partial counts. The run
 * stores its numbers in atomics, which the drawer reads about every 250 ms, so storing a count
 * never waits for the terminal. The mutex covers the line and the flags that start, pause and end
 * drawing. The handler reads separate globals, because it can take no lock and has no object to
 * reach.
 */
#include "producer/matgen_progress.h"

#include "output/RM_output.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

Progress::Progress(bool wanted) : shown_(wanted && isatty(2) == 1) {
    if (shown_) drawer_ = std::thread([this] { loop(); });
}

// The flag is set under the lock, so the drawer cannot miss it between its test and its wait. The
// lock is released before the join, since the drawer needs it to wake and leave.
Progress::~Progress() {
    if (!shown_) return;
    {
        std::lock_guard<std::mutex> lock(mu_);
        over_ = true;
    }
    wake_.notify_all();
    drawer_.join();
    clear();
}

void Progress::begin(int size, std::size_t orders) {
    size_.store(size, std::memory_order_relaxed);
    orders_.store(orders, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    count_.store(0, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mu_);
    start_ = std::chrono::steady_clock::now();
    paused_ = false;
}

void Progress::loop() {
    std::unique_lock<std::mutex> lock(mu_);
    while (!over_) {
        // The wait gives up the lock, so begin() and clear() can run between two draws.
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        if (!over_ && !paused_) draw();
    }
}

// Under the lock.
void Progress::draw() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // A size that takes less than a second draws nothing.
    if (seconds < 1.0 && !drawn_) return;
    const long long count = count_.load(std::memory_order_relaxed);
    const std::size_t orders = orders_.load(std::memory_order_relaxed);
    const std::size_t done = done_.load(std::memory_order_relaxed);
    std::fprintf(stderr, "\r%d elements: %lld %s, %.0f a second",
                 size_.load(std::memory_order_relaxed), count, matrices_word(count),
                 seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
    // With 20 of 100 orders done in 10 seconds, 10 * 80 / 20 gives 40 seconds left. Zero orders
    // means the total is not known yet, so no estimate is made.
    if (done > 0 && orders > 0)
        std::fprintf(stderr, ", %zu of %zu orders, about %.0f s left", done, orders,
                     seconds * static_cast<double>(orders - done) / static_cast<double>(done));
    else if (done > 0)
        std::fprintf(stderr, ", %zu orders", done);
    // Erases what a longer earlier line left to the right.
    std::fputs("\033[K", stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::clear() {
    if (!shown_) return;
    std::lock_guard<std::mutex> lock(mu_);
    if (drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
    paused_ = true;
}

namespace {

// What a signal handler may read: lock-free atomics.
std::atomic<int> interrupted_size{0};
std::atomic<long long> interrupted_of_size{0}, interrupted_total{0};
bool interrupted_on_terminal = false;
struct sigaction previous_int, previous_term;

// Appends the decimal digits of v to the buffer, as a handler may.
std::size_t put_number(char* at, long long v) {
    // Digits come out lowest first, 407 as 7, 0, 4, and are copied back reversed. Zero still gives
    // one digit; v must not be negative.
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < sizeof digits);
    for (std::size_t k = 0; k < n; ++k) at[k] = digits[n - 1 - k];
    return n;
}

std::size_t put_text(char* at, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(at, text, n);
    return n;
}

extern "C" void on_interrupt(int signal) {
    // The texts and three numbers come to under 160 bytes, so nothing checks the length.
    char line[256];
    std::size_t n = put_text(line, interrupted_on_terminal ? "\r\033[K" : "");
    n += put_text(line + n, "matgen: interrupted at ");
    n += put_number(line + n, interrupted_size.load());
    n += put_text(line + n, " elements, with ");
    n += put_number(line + n, interrupted_of_size.load());
    n += put_text(line + n, " of that size and ");
    n += put_number(line + n, interrupted_total.load());
    n += put_text(line + n, " in all so far: the counts are incomplete\n");
    if (write(2, line, n) < 0) {
        // Nothing more can be said.
    }
    // With the default action restored, the raised signal ends the process, so its parent sees a
    // death by signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

InterruptedCount::InterruptedCount() {
    // Set before the handlers are installed, as on_interrupt reads this plain bool.
    interrupted_on_terminal = isatty(2) == 1;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_int);
    sigaction(SIGTERM, &action, &previous_term);
}

InterruptedCount::~InterruptedCount() {
    sigaction(SIGINT, &previous_int, nullptr);
    sigaction(SIGTERM, &previous_term, nullptr);
}

// The total is left alone, as it runs across sizes.
void InterruptedCount::size_begun(int size) {
    interrupted_size.store(size, std::memory_order_relaxed);
    interrupted_of_size.store(0, std::memory_order_relaxed);
}

void InterruptedCount::counted(long long of_size, long long total) {
    interrupted_of_size.store(of_size, std::memory_order_relaxed);
    interrupted_total.store(total, std::memory_order_relaxed);
}
