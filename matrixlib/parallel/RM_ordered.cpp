// One mutex guards the slot states and the three positions: items produced
// (`total`), items taken by workers (`next_work`) and items consumed
// (`next_consume`). The producer waits for a free slot, the workers for items
// to process, the consumer for the item it needs next.
#include "parallel/RM_ordered.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

enum SlotState : unsigned char { FREE, PRODUCED, DONE };

bool run_inline(const OrderedRun& run) {
    for (std::size_t k = 0; run.produce(k, 0); ++k) {
        run.work(0, 0);
        if (!run.consume(k, 0)) return false;
    }
    return true;
}

} // namespace

void OrderedTurns::wait(std::size_t k) {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [&] { return turn_ == k; });
}

void OrderedTurns::pass(std::size_t k) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        turn_ = k + 1;
    }
    cv_.notify_all();
}

bool start_thread(std::vector<std::thread>& pool, std::function<void()> f) {
    // std::thread reports a thread it cannot create only by throwing.
    try {
        pool.emplace_back(std::move(f));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool run_ordered(const OrderedRun& run, int workers) {
    if (workers <= 1) return run_inline(run);
    const std::size_t window = std::max<std::size_t>(run.window, 1);
    const std::size_t batch = std::max<std::size_t>(run.batch, 1);
    const std::size_t publish = std::max<std::size_t>(run.publish, 1);
    std::vector<SlotState> state(window, FREE);
    std::vector<std::size_t> number(window, 0);
    std::mutex mu;
    std::condition_variable slot_free, work_ready, result_ready;
    bool producing_done = false;
    bool stop = false;
    std::size_t total = 0;        // items produced and published
    std::size_t next_work = 0;    // the next item a worker takes
    std::size_t next_consume = 0; // the next item the consumer takes

    auto producer = [&] {
        std::size_t made = 0;  // items filled, published or not
        std::size_t limit = 0; // slots known to be free up to here
        for (;;) {
            if (made == limit) {
                std::unique_lock<std::mutex> lock(mu);
                if (made > total) {
                    for (std::size_t k = total; k < made; ++k) state[k % window] = PRODUCED;
                    // One worker for each batch: waking them all for a few
                    // items costs more than the items.
                    for (std::size_t k = total; k < made; k += batch) work_ready.notify_one();
                    total = made;
                }
                slot_free.wait(lock, [&] { return stop || made < next_consume + window; });
                if (stop) break;
                limit = std::min(next_consume + window, made + publish);
            }
            std::size_t slot = made % window;
            if (!run.produce(made, slot)) break;
            number[slot] = made;
            ++made;
        }
        std::lock_guard<std::mutex> lock(mu);
        for (std::size_t k = total; k < made; ++k) state[k % window] = PRODUCED;
        total = made;
        producing_done = true;
        work_ready.notify_all();
        result_ready.notify_all();
    };

    auto worker = [&](int id) {
        for (;;) {
            std::size_t first, last;
            {
                std::unique_lock<std::mutex> lock(mu);
                work_ready.wait(lock, [&] { return stop || next_work < total || producing_done; });
                if (stop || (next_work >= total && producing_done)) return;
                first = next_work;
                last = std::min(total, first + batch);
                next_work = last;
            }
            for (std::size_t k = first; k < last; ++k) run.work(id, k % window);
            bool wanted;
            {
                std::lock_guard<std::mutex> lock(mu);
                for (std::size_t k = first; k < last; ++k) state[k % window] = DONE;
                wanted = first <= next_consume && next_consume < last;
            }
            if (wanted) result_ready.notify_one();
        }
    };
    // The workers start first, then the producer: when the system has no room
    // for one of them before anything is produced, the run goes on inline.
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t)
        if (!start_thread(pool, [&worker, t] { worker(t); })) break;
    std::vector<std::thread> producing;
    auto halt = [&] {
        {
            std::lock_guard<std::mutex> lock(mu);
            stop = true;
        }
        slot_free.notify_all();
        work_ready.notify_all();
        for (std::thread& t : producing) t.join();
        for (std::thread& t : pool) t.join();
    };
    if (pool.empty() || !start_thread(producing, producer)) {
        halt();
        return run_inline(run);
    }

    // The consumer takes every result that is in, in order, under one lock,
    // and frees their slots under one more.
    bool stopped = false;
    for (std::size_t k = 0; !stopped;) {
        std::size_t end;
        {
            std::unique_lock<std::mutex> lock(mu);
            auto ready = [&](std::size_t j) {
                return j < total && state[j % window] == DONE && number[j % window] == j;
            };
            result_ready.wait(lock, [&] { return ready(k) || (producing_done && k >= total); });
            if (!ready(k)) break;
            end = k + 1;
            while (end < k + window && ready(end)) ++end;
        }
        for (; k < end; ++k)
            if (!run.consume(k, k % window)) {
                stopped = true;
                ++k;
                break;
            }
        {
            std::lock_guard<std::mutex> lock(mu);
            for (std::size_t j = next_consume; j < k; ++j) state[j % window] = FREE;
            next_consume = k;
            if (stopped) stop = true;
        }
        slot_free.notify_one();
    }
    halt();
    return !stopped;
}
