// How many cores a run may use, and how many threads it gives its workers.
#pragma once

#include <chrono>
#include <string>

// A run keeps to the calling thread until it has taken this long: starting
// the other threads costs more than a short run takes.
inline constexpr std::chrono::milliseconds SERIAL_START{20};

// The cores this process may use: its affinity mask, at most its cgroup's
// CPU quota (rounded up).
int available_cores();
// The CPUs' worth of time the quota in cgroup directory `dir` allows,
// rounded up, or 0 for none: cgroup v2's cpu.max ("QUOTA PERIOD" or "max
// PERIOD"), or cgroup v1's cpu.cfs_quota_us beside cpu.cfs_period_us (a
// quota of -1: none).
int quota_cpus(const std::string& dir, bool v2);
// The number of evaluating threads for -j `threads` (0: every available
// core): at most the cores that the reading and writing threads leave free.
int thread_count(int threads);
