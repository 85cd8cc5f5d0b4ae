// The ordered task tree, beside the ordered engine, for work whose pieces are
// unknown until it is under way.
// - A worker takes a task. It either finishes it, or hands on what it did
//   and cuts the rest into subtasks that follow it in its place.
// - The calling thread consumes what the tasks hand on in the order of the
//   tree (a task's own, then its subtasks' in their order), as they are
//   done. It performs a task it waits for itself when no worker has taken
//   it.
// - A running task may also hand on part of what is left while it runs,
//   when a thread has nothing to do (TaskShare). The parts follow all that
//   the task itself still hands on, and precede the parts it handed on
//   before.
// - Workers take the earliest task waiting, so what is finished and not yet
//   consumed stays near the front. They take none while the finished tasks
//   hold `most_held` or more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TaskOutcome {
    std::vector<std::uint8_t> held;               // what the task hands on
    long long count = 0;                          // and a number of its own
    bool cut = false;                             // the rest is cut into `parts`
    std::vector<std::vector<std::uint8_t>> parts; // the subtasks, in order
};

struct TaskRun;

// What a running task sees of its tree.
class TaskShare {
  public:
    explicit TaskShare(TaskRun& run) : run_(run) {} // made by the tree only
    // A thread waits for a task and none is waiting.
    bool wanted() const;
    // Hands on parts of what is left, in order, for other threads to take.
    void hand_on(std::vector<std::vector<std::uint8_t>> parts);

  private:
    TaskRun& run_;
};

struct TaskTree {
    std::vector<std::vector<std::uint8_t>> roots; // the first tasks, in order
    // Performs a task on worker `worker` (0 .. workers-1; `workers` for the
    // calling thread).
    std::function<void(int worker, const std::vector<std::uint8_t>& task, TaskOutcome& out,
                       TaskShare& share)>
        perform;
    // Takes what a task handed on, on the calling thread, in the order of
    // the tree (for a cut task only when it handed something on).
    std::function<void(TaskOutcome& done)> consume;
    std::size_t most_held = SIZE_MAX;
};

// Runs the tree to its end on up to `workers` threads besides the calling
// one (none when the system gives none: then all on the calling thread).
void run_task_tree(const TaskTree& tree, int workers);
