// How many cores a run may use. It takes the cores of the process's
// affinity mask, which taskset, a batch system or a container's cpuset
// narrows. It takes no more than its cgroup's CPU quota allows: a container
// limited to two CPUs' time on a machine of 64 cores runs best on two
// threads, not on 64 that the quota throttles in turn.
#include "parallel/RM_cores.h"

#include <cstdio>
#include <cstring>
#include <sched.h>
#include <string>
#include <thread>

int quota_cpus(const std::string& dir, bool v2) {
    long long quota = -1, period = 0;
    if (v2) {
        FILE* f = std::fopen((dir + "/cpu.max").c_str(), "r");
        if (f == nullptr) return 0;
        char word[32] = {};
        if (std::fscanf(f, "%31s %lld", word, &period) == 2 && std::strcmp(word, "max") != 0)
            std::sscanf(word, "%lld", &quota);
        std::fclose(f);
    } else {
        FILE* q = std::fopen((dir + "/cpu.cfs_quota_us").c_str(), "r");
        FILE* p = std::fopen((dir + "/cpu.cfs_period_us").c_str(), "r");
        if (q != nullptr && p != nullptr &&
            (std::fscanf(q, "%lld", &quota) != 1 || std::fscanf(p, "%lld", &period) != 1))
            quota = -1;
        if (q != nullptr) std::fclose(q);
        if (p != nullptr) std::fclose(p);
    }
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<int>((quota + period - 1) / period);
}

namespace {

// The least quota on the way from the process's cgroup up to the root, or 0.
int cgroup_cpus() {
    FILE* f = std::fopen("/proc/self/cgroup", "r");
    if (f == nullptr) return 0;
    int least = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        // "ID:CONTROLLERS:PATH": v2 has no controllers, v1 names cpu among them.
        char* first = std::strchr(line, ':');
        char* second = first != nullptr ? std::strchr(first + 1, ':') : nullptr;
        if (second == nullptr) continue;
        std::string controllers(first + 1, second);
        std::string path(second + 1);
        while (!path.empty() && (path.back() == '\n' || path.back() == '/')) path.pop_back();
        const bool v2 = controllers.empty();
        std::string root;
        if (v2) {
            root = "/sys/fs/cgroup";
        } else {
            bool cpu = false;
            for (std::size_t at = 0; at <= controllers.size();) {
                std::size_t comma = controllers.find(',', at);
                if (comma == std::string::npos) comma = controllers.size();
                cpu = cpu || controllers.compare(at, comma - at, "cpu") == 0;
                at = comma + 1;
            }
            if (!cpu) continue;
            root = "/sys/fs/cgroup/" + controllers;
            FILE* probe = std::fopen((root + "/cpu.cfs_period_us").c_str(), "r");
            if (probe == nullptr)
                root = "/sys/fs/cgroup/cpu";
            else
                std::fclose(probe);
        }
        for (;;) {
            const int cpus = quota_cpus(root + path, v2);
            if (cpus > 0 && (least == 0 || cpus < least)) least = cpus;
            if (path.empty()) break;
            path.erase(path.rfind('/'));
        }
    }
    std::fclose(f);
    return least;
}

} // namespace

int available_cores() {
    int cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
    if (cores <= 0) cores = 1;
    const int quota = cgroup_cpus();
    return quota > 0 && quota < cores ? quota : cores;
}

int thread_count(int threads) {
    const int cores = available_cores();
    // The reader and the writer have threads of their own; more evaluating
    // threads than the cores left for them only compete for those cores.
    int room = cores >= 4 ? cores - 2 : cores;
    if (threads <= 0) return room;
    return threads < room ? threads : room;
}
