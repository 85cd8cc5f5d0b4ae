#include "parallel/RM_ordered.h"
#include "support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

// Items 0 .. count-1; each worker squares its item after an uneven amount of
// busy work, so that results come in out of order. Returns the consumed
// values in the order consumed; the run stops after `stop_at` when it is
// below count.
std::vector<std::uint64_t> run_items(std::size_t count, std::size_t stop_at, int workers,
                                     std::size_t window, std::size_t batch, std::size_t publish,
                                     bool& finished) {
    struct Slot {
        std::uint64_t item = 0, result = 0;
    };
    OrderedRun run;
    run.window = window;
    run.batch = batch;
    run.publish = publish;
    std::vector<Slot> slots(window);
    std::vector<std::uint64_t> consumed;
    run.produce = [&](std::size_t k, std::size_t s) {
        if (k >= count) return false;
        slots[s].item = k;
        return true;
    };
    run.work = [&](int, std::size_t s) {
        std::uint64_t k = slots[s].item;
        volatile std::uint64_t spin = 0;
        for (std::uint64_t i = 0; i < (k * 7919) % 2000; ++i) spin = spin + i;
        slots[s].result = k * k;
    };
    run.consume = [&](std::size_t k, std::size_t s) {
        EXPECT_EQ(slots[s].item, k);
        consumed.push_back(slots[s].result);
        return k != stop_at;
    };
    finished = run_ordered(run, workers);
    return consumed;
}

TEST(OrderedEngine, HandsOnEveryResultInOrderAndStopsWhereTold) {
    for (int workers : {1, 2, 7})
        for (std::size_t window : {1, 3, 64})
            for (std::size_t batch : {1, 4})
                for (std::size_t publish : {1, 32}) {
                    bool finished = false;
                    std::vector<std::uint64_t> all =
                        run_items(2000, 2000, workers, window, batch, publish, finished);
                    EXPECT_TRUE(finished);
                    ASSERT_EQ(all.size(), 2000u);
                    for (std::uint64_t k = 0; k < all.size(); ++k) ASSERT_EQ(all[k], k * k);

                    std::vector<std::uint64_t> part =
                        run_items(2000, 700, workers, window, batch, publish, finished);
                    EXPECT_FALSE(finished);
                    ASSERT_EQ(part.size(), 701u) << workers << " " << window;
                    for (std::uint64_t k = 0; k < part.size(); ++k) ASSERT_EQ(part[k], k * k);

                    std::vector<std::uint64_t> none =
                        run_items(0, 0, workers, window, batch, publish, finished);
                    EXPECT_TRUE(finished);
                    EXPECT_TRUE(none.empty());
                }
}

TEST(OrderedEngine, NeverHoldsMoreThanAWindowOfItems) {
    const std::size_t window = 5;
    std::atomic<long> produced{0}, consumed{0}, most{0};
    OrderedRun run;
    run.window = window;
    run.batch = 2;
    run.publish = 3;
    run.produce = [&](std::size_t k, std::size_t) {
        if (k >= 500) return false;
        long held = ++produced - consumed.load();
        long seen = most.load();
        while (held > seen && !most.compare_exchange_weak(seen, held)) {
        }
        return true;
    };
    run.work = [](int, std::size_t) {};
    run.consume = [&](std::size_t, std::size_t) {
        ++consumed;
        return true;
    };
    EXPECT_TRUE(run_ordered(run, 4));
    EXPECT_EQ(consumed.load(), 500);
    EXPECT_LE(most.load(), static_cast<long>(window));
}

// With no room for another thread (here: an address space too small for a
// thread's stack), the run goes on with the threads it has, or inline, and
// hands on the same results. (Under AddressSanitizer, which reserves far more
// address space than any limit here would leave, it is not tried.)
#if !defined(UNDER_ADDRESS_SANITIZER)
void run_without_room_for_threads() {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + (4u << 20);
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
    std::vector<std::thread> pool;
    if (start_thread(pool, [] {})) std::exit(3); // the limit leaves room for a thread
    bool finished = false;
    std::vector<std::uint64_t> all = run_items(500, 500, 4, 8, 1, 2, finished);
    bool same = finished && all.size() == 500;
    for (std::uint64_t k = 0; same && k < all.size(); ++k) same = all[k] == k * k;
    std::exit(same ? 0 : 1);
}

TEST(OrderedEngineDeath, GoesOnWhenNoThreadCanStart) {
    // A fresh process: one that has run threads keeps their stacks for reuse.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_without_room_for_threads(), testing::ExitedWithCode(0), "");
}
#endif

} // namespace
