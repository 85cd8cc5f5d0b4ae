#include "parallel/RM_tasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace {

// A task is a range [lo, hi) of numbers, as two bytes. A worker first
// hands on the top of a long range while it runs, once or twice, in one to
// three pieces (as a search hands on what it has not tried when a thread
// waits). Then it cuts what is left, if longer than four, into up to two
// numbers it hands on itself and two to five pieces of random lengths, or
// hands on a shorter one's numbers. The tree's consumer must see 0 .. N-1
// in order, whatever the threads, the cuts and the room.
std::vector<int> run_ranges(int n, int workers, std::size_t most_held, unsigned seed) {
    TaskTree tree;
    for (int lo = 0; lo < n; lo += 50)
        tree.roots.push_back(
            {static_cast<std::uint8_t>(lo), static_cast<std::uint8_t>(lo + 50 < n ? lo + 50 : n)});
    std::vector<std::mt19937> random;
    for (int w = 0; w <= workers; ++w) random.emplace_back(seed + static_cast<unsigned>(w));
    tree.perform = [&](int worker, const std::vector<std::uint8_t>& task, TaskOutcome& out,
                       TaskShare& share) {
        std::mt19937& r = random[static_cast<std::size_t>(worker)];
        const int lo = task[0];
        int hi = task[1];
        for (int times = static_cast<int>(r() % 3); times > 0 && hi - lo > 8; --times) {
            const int from = lo + 4 + static_cast<int>(r() % static_cast<unsigned>(hi - lo - 4));
            const int pieces = 1 + static_cast<int>(r() % 3);
            std::vector<std::vector<std::uint8_t>> top;
            for (int p = 0, at = from; p < pieces && at < hi; ++p) {
                const int next = p == pieces - 1 ? hi : at + 1 + (hi - at) / 2;
                top.push_back({static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(next)});
                at = next;
            }
            share.hand_on(std::move(top));
            hi = from;
        }
        if (hi - lo <= 4) {
            for (int k = lo; k < hi; ++k) out.held.push_back(static_cast<std::uint8_t>(k));
            out.count = hi - lo;
            return;
        }
        const int pieces = 2 + static_cast<int>(r() % 4);
        out.cut = true;
        int at = lo;
        // Some cut tasks hand on their first numbers before their parts.
        for (const int first = lo + static_cast<int>(r() % 3); at < first; ++at) {
            out.held.push_back(static_cast<std::uint8_t>(at));
            ++out.count;
        }
        for (int p = 0; p < pieces && at < hi; ++p) {
            const int next = p == pieces - 1
                                 ? hi
                                 : at + 1 + static_cast<int>(r() % static_cast<unsigned>(hi - at));
            out.parts.push_back(
                {static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(next < hi ? next : hi)});
            at = next < hi ? next : hi;
        }
    };
    std::vector<int> seen;
    long long counted = 0;
    tree.consume = [&](TaskOutcome& done) {
        for (std::uint8_t k : done.held) seen.push_back(k);
        counted += done.count;
    };
    tree.most_held = most_held;
    run_task_tree(tree, workers);
    EXPECT_EQ(counted, static_cast<long long>(seen.size()));
    return seen;
}

TEST(TaskTree, ConsumesInTheTreesOrderWhateverTheThreadsAndTheRoom) {
    std::vector<int> want(250);
    for (int k = 0; k < 250; ++k) want[static_cast<std::size_t>(k)] = k;
    for (const int workers : {0, 1, 4, 16})
        for (const std::size_t room : {std::size_t{1}, std::size_t{16}, SIZE_MAX})
            for (unsigned seed = 0; seed < 5; ++seed)
                EXPECT_EQ(run_ranges(250, workers, room, seed), want)
                    << workers << " workers, room " << room << ", seed " << seed;
}

// A slow consumer: the workers run ahead until what waits fills the room,
// and past it only for tasks that come before one finished (the parts a
// task was cut into), up to twice the room. So what is held stays bounded
// by twice the room and a task a thread, however many tasks there are.
TEST(TaskTree, WhatWaitsStaysWithinTwiceTheRoom) {
    constexpr int workers = 8;
    constexpr std::size_t room = 200, per_task = 10;
    TaskTree tree;
    for (int k = 0; k < 100; ++k) tree.roots.push_back({static_cast<std::uint8_t>(k % 2)});
    std::atomic<long long> waiting{0}, peak{0};
    tree.perform = [&](int, const std::vector<std::uint8_t>& task, TaskOutcome& out, TaskShare&) {
        // Every other root is cut into sixty parts that hold their bytes.
        if (task[0] == 1) {
            out.cut = true;
            out.parts.assign(60, {0});
            return;
        }
        out.held.assign(per_task, 0);
        const long long now = waiting += static_cast<long long>(per_task);
        long long seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    };
    tree.consume = [&](TaskOutcome& done) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        waiting -= static_cast<long long>(done.held.size());
    };
    tree.most_held = room;
    run_task_tree(tree, workers);
    EXPECT_EQ(waiting.load(), 0);
    EXPECT_GT(peak.load(), static_cast<long long>(room) / 2);
    EXPECT_LE(peak.load(), static_cast<long long>(2 * room + (workers + 1) * per_task));
}

} // namespace
