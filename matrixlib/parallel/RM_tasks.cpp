// One mutex guards the tasks' states, the map of waiting tasks (keyed by
// their path from a root, whose order is the tree's) and the bytes held.
// Workers wait on `work` for a task and room; the calling thread waits on
// `done` for the task it consumes next, and takes other tasks meanwhile.
//
// A task's children are its parts in the tree's order: first the parts it
// was cut into when it finished, then the parts it handed on while it ran,
// the last handed on first. Their keys say so: a step of two numbers, the
// batch (0 for the cut, UINT32_MAX - j for the j-th hand-on) and the place
// in the batch.
#include "parallel/RM_tasks.h"

#include "parallel/RM_ordered.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Task {
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> path;
    TaskOutcome outcome;
    std::vector<std::unique_ptr<Task>> parts;
    enum { waiting, running, finished } state = waiting;
};

struct Tree {
    const TaskTree& caller; // what the caller asked for
    std::mutex mu;
    std::condition_variable work, done;
    std::map<std::vector<std::uint32_t>, Task*> waiting;
    std::size_t held = 0;
    // The path of the furthest task finished so far, in the tree's order.
    std::vector<std::uint32_t> furthest;
    bool over = false;
    // Threads that wait with no task waiting, and whether a task waits:
    // read by running tasks without the lock, to decide to hand on.
    std::atomic<int> starving{0};
    std::atomic<bool> any_waiting{false};

    // Over the limit, the first task waiting may still be taken where it
    // comes before one finished: the consumer reaches it first, and would
    // perform it itself while the threads wait. (A task cut when it
    // finishes puts its rest there.) Up to twice the limit, so that what is
    // held stays bounded.
    bool may_take() const {
        if (waiting.empty()) return false;
        if (held < caller.most_held) return true;
        return held - caller.most_held < caller.most_held && waiting.begin()->first < furthest;
    }

    // Under the lock.
    Task* take_first() {
        Task* t = waiting.begin()->second;
        waiting.erase(waiting.begin());
        any_waiting.store(!waiting.empty(), std::memory_order_relaxed);
        t->state = Task::running;
        return t;
    }

    // Under the lock: waits on cv, counted as starving when a hand-on is
    // what would feed it.
    void wait_on(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) {
        const bool starve = waiting.empty() && held < caller.most_held;
        if (starve) starving.fetch_add(1, std::memory_order_relaxed);
        cv.wait(lock);
        if (starve) starving.fetch_sub(1, std::memory_order_relaxed);
    }

    // Makes the parts children of t, before those it has, and waiting.
    void add_parts(Task& t, std::vector<std::vector<std::uint8_t>>& parts, std::uint32_t batch) {
        std::vector<std::unique_ptr<Task>> made;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            auto p = std::make_unique<Task>();
            p->data = std::move(parts[k]);
            p->path = t.path;
            p->path.push_back(batch);
            p->path.push_back(static_cast<std::uint32_t>(k));
            made.push_back(std::move(p));
        }
        parts.clear();
        std::lock_guard<std::mutex> lock(mu);
        for (const std::unique_ptr<Task>& p : made) waiting[p->path] = p.get();
        any_waiting.store(!waiting.empty(), std::memory_order_relaxed);
        t.parts.insert(t.parts.begin(), std::make_move_iterator(made.begin()),
                       std::make_move_iterator(made.end()));
    }

    void perform(int worker, Task& t);

    void serve(int worker) {
        for (;;) {
            Task* t = nullptr;
            {
                std::unique_lock<std::mutex> lock(mu);
                while (!over && !may_take()) wait_on(work, lock);
                if (over) return;
                t = take_first();
            }
            perform(worker, *t);
        }
    }

    // Consumes a task and its parts, in order. While the task runs on
    // another thread, the calling thread takes waiting tasks itself.
    void drain(int self, Task& t) {
        {
            std::unique_lock<std::mutex> lock(mu);
            while (t.state != Task::finished) {
                Task* next = nullptr;
                if (t.state == Task::waiting) {
                    waiting.erase(t.path);
                    any_waiting.store(!waiting.empty(), std::memory_order_relaxed);
                    t.state = Task::running;
                    next = &t;
                } else if (may_take()) {
                    next = take_first();
                }
                if (next == nullptr) {
                    wait_on(done, lock);
                    continue;
                }
                lock.unlock();
                perform(self, *next);
                lock.lock();
            }
        }
        const std::size_t bytes = t.outcome.held.size();
        if (!t.outcome.cut || bytes > 0 || t.outcome.count != 0) {
            caller.consume(t.outcome);
            bool room = false; // a worker may wait for it
            {
                std::lock_guard<std::mutex> lock(mu);
                room = held >= caller.most_held;
                held -= bytes;
                room = room && held < caller.most_held;
            }
            if (room) work.notify_all();
        }
        for (std::unique_ptr<Task>& p : t.parts) {
            drain(self, *p);
            p.reset();
        }
    }
};

} // namespace

struct TaskRun {
    Tree& tree;
    Task& task;
    std::uint32_t batches = 0; // hand-ons so far
};

bool TaskShare::wanted() const {
    const Tree& tree = run_.tree;
    return tree.starving.load(std::memory_order_relaxed) > 0 &&
           !tree.any_waiting.load(std::memory_order_relaxed);
}

void TaskShare::hand_on(std::vector<std::vector<std::uint8_t>> parts) {
    if (parts.empty()) return;
    Tree& tree = run_.tree;
    tree.add_parts(run_.task, parts, UINT32_MAX - run_.batches++);
    tree.work.notify_all();
    tree.done.notify_one();
}

namespace {

void Tree::perform(int worker, Task& t) {
    TaskOutcome out;
    TaskRun run{*this, t};
    TaskShare share(run);
    caller.perform(worker, t.data, out, share);
    const bool cut = out.cut && !out.parts.empty();
    if (cut) add_parts(t, out.parts, 0);
    out.parts.clear();
    // Once the task is finished the calling thread may consume and free it:
    // nothing of it is read after the lock.
    bool wake = cut; // a worker may take what waits
    {
        std::lock_guard<std::mutex> lock(mu);
        held += out.held.size();
        t.outcome = std::move(out);
        t.state = Task::finished;
        if (furthest < t.path) {
            furthest = t.path;
            wake = wake || (held >= caller.most_held && !waiting.empty());
        }
    }
    if (wake) work.notify_all();
    done.notify_one();
}

} // namespace

void run_task_tree(const TaskTree& asked, int workers) {
    Tree tree{asked, {}, {}, {}, {}, 0, {}, false, {0}, {false}};
    std::vector<std::unique_ptr<Task>> roots;
    for (std::size_t k = 0; k < asked.roots.size(); ++k) {
        auto t = std::make_unique<Task>();
        t->data = asked.roots[k];
        t->path = {static_cast<std::uint32_t>(k)};
        tree.waiting[t->path] = t.get();
        roots.push_back(std::move(t));
    }
    tree.any_waiting = !tree.waiting.empty();
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        if (!start_thread(pool, [&tree, w] { tree.serve(w); })) break;
    for (std::unique_ptr<Task>& t : roots) {
        tree.drain(workers, *t);
        t.reset();
    }
    {
        std::lock_guard<std::mutex> lock(tree.mu);
        tree.over = true;
    }
    tree.work.notify_all();
    for (std::thread& th : pool) th.join();
}
