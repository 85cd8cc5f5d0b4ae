// The ordered task tree, beside the ordered engine: for work whose pieces
// are unknown until it is under way. A task is searched by a worker, which
// either finishes it or cuts it into subtasks that take its place; the
// calling thread consumes the finished tasks in the order of the tree
// (each task's subtasks in their order, where the task stood), as they are
// finished, and performs a task it waits for itself when no worker has
// taken it. Workers take the earliest task waiting, so what is finished and
// not yet consumed stays near the front, and none while what the finished
// tasks hold is `most_held` or more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TaskOutcome {
    std::vector<std::uint8_t> held;               // what a finished task hands on
    long long count = 0;                          // and a number of its own
    bool cut = false;                             // the task is cut into `parts`
    std::vector<std::vector<std::uint8_t>> parts; // the subtasks, in order
};

struct TaskTree {
    std::vector<std::vector<std::uint8_t>> roots; // the first tasks, in order
    // Performs a task on worker `worker` (0 .. workers-1; `workers` for the
    // calling thread).
    std::function<void(int worker, const std::vector<std::uint8_t>& task, TaskOutcome& out)>
        perform;
    // Takes a finished task, on the calling thread, in the order of the tree.
    std::function<void(TaskOutcome& done)> consume;
    std::size_t most_held = SIZE_MAX;
};

// Runs the tree to its end on up to `workers` threads besides the calling
// one (none when the system gives none: then all on the calling thread).
void run_task_tree(const TaskTree& tree, int workers);
