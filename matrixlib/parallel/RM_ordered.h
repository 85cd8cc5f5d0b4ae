// The ordered-parallel engine of the drivers: one producer fills numbered
// items into a bounded window of slots, any worker processes any item, and the
// calling thread consumes the results strictly in item order. So a parallel
// run hands on exactly what a sequential one would, in the same order, and
// holds at most a window of items at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// On cache lines of its own: every worker reads it at every item, and a
// neighbour that one thread writes would cost the others a miss each time.
struct alignas(64) OrderedRun {
    // Slots of the window; item k lives in slot k % window until consumed.
    std::size_t window = 1;
    // Items a worker takes at once, and items the producer fills between two
    // looks at the shared state: the lock is taken per batch, not per item.
    std::size_t batch = 1;
    std::size_t publish = 1;
    // Fills the slot with item k, on the producer's thread, k = 0, 1, ...;
    // false when there is no item k (and none after it).
    std::function<bool(std::size_t k, std::size_t slot)> produce;
    // Processes the item in the slot, on the thread of worker `worker`
    // (0 .. workers-1), with nothing shared but what the slot holds.
    std::function<void(int worker, std::size_t slot)> work;
    // Takes the processed item k on the calling thread, in order; false stops
    // the run: no item after it is consumed.
    std::function<bool(std::size_t k, std::size_t slot)> consume;
};

// Runs every item through the three steps; with one worker or fewer, all on
// the calling thread, one item at a time in slot 0. Returns false when
// consume stopped the run.
bool run_ordered(const OrderedRun& run, int workers);

// The turn of the items of one run, for a worker that writes its item's
// results itself once they are too many to hold. The consumer passes the
// turn on as it takes each item. Such a worker waits for its item's turn,
// when every item before it is written.
class OrderedTurns {
  public:
    void wait(std::size_t k);
    void pass(std::size_t k); // item k is taken: the next one's turn

  private:
    std::mutex mu_;
    std::condition_variable cv_;
    std::size_t turn_ = 0;
};

// Starts a thread running f and adds it to pool; false when the system has no
// room for another thread (a limit on threads or on address space), and the
// caller goes on with the threads it has.
bool start_thread(std::vector<std::thread>& pool, std::function<void()> f);
