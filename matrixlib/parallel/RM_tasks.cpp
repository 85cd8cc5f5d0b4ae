// One mutex guards the tasks' states, the map of waiting tasks (keyed by
// their path of part numbers from a root, whose order is the tree's) and
// the bytes held. Workers wait on `work` for a task and room; the calling
// thread waits on `done` for the task it consumes next.
#include "parallel/RM_tasks.h"

#include "parallel/RM_ordered.h"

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
    bool over = false;

    void perform(int worker, Task& t) {
        TaskOutcome out;
        caller.perform(worker, t.data, out);
        std::vector<std::unique_ptr<Task>> parts;
        for (std::size_t k = 0; out.cut && k < out.parts.size(); ++k) {
            auto p = std::make_unique<Task>();
            p->data = std::move(out.parts[k]);
            p->path = t.path;
            p->path.push_back(static_cast<std::uint32_t>(k));
            parts.push_back(std::move(p));
        }
        out.parts.clear();
        // Once the task is finished the calling thread may consume and free
        // it: nothing of it is read after the lock.
        const bool cut = out.cut;
        {
            std::lock_guard<std::mutex> lock(mu);
            for (const std::unique_ptr<Task>& p : parts) waiting[p->path] = p.get();
            t.parts = std::move(parts);
            held += out.held.size();
            t.outcome = std::move(out);
            t.state = Task::finished;
        }
        if (cut) work.notify_all();
        done.notify_one();
    }

    void serve(int worker) {
        for (;;) {
            Task* t = nullptr;
            {
                std::unique_lock<std::mutex> lock(mu);
                work.wait(lock,
                          [&] { return over || (!waiting.empty() && held < caller.most_held); });
                if (over) return;
                t = waiting.begin()->second;
                waiting.erase(waiting.begin());
                t->state = Task::running;
            }
            perform(worker, *t);
        }
    }

    // Consumes a task and what it was cut into, in order.
    void drain(int self, Task& t) {
        {
            std::unique_lock<std::mutex> lock(mu);
            if (t.state == Task::waiting) {
                waiting.erase(t.path);
                t.state = Task::running;
                lock.unlock();
                perform(self, t);
                lock.lock();
            }
            done.wait(lock, [&] { return t.state == Task::finished; });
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

void run_task_tree(const TaskTree& asked, int workers) {
    Tree tree{asked, {}, {}, {}, {}, 0, false};
    std::vector<std::unique_ptr<Task>> roots;
    for (std::size_t k = 0; k < asked.roots.size(); ++k) {
        auto t = std::make_unique<Task>();
        t->data = asked.roots[k];
        t->path = {static_cast<std::uint32_t>(k)};
        tree.waiting[t->path] = t.get();
        roots.push_back(std::move(t));
    }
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
