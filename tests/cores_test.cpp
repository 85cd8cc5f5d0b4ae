// The CPU quota of a cgroup, read from files such as the kernel shows: a
// quota of 1.5 CPUs allows two threads, none allows as many as the cores.
#include "parallel/RM_cores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void write_file(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    ASSERT_EQ(std::fclose(f), 0);
}

TEST(Cores, QuotasOfBothCgroupVersionsRoundUp) {
    char dir_template[] = "/tmp/cores_test.XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const struct {
        const char* max;            // cgroup v2
        const char *quota, *period; // cgroup v1
        int cpus;
    } cases[] = {
        {"200000 100000\n", "200000\n", "100000\n", 2},
        {"150000 100000\n", "150000\n", "100000\n", 2},
        {"50000 100000\n", "50000\n", "100000\n", 1},
        {"max 100000\n", "-1\n", "100000\n", 0},
        {"garbage\n", "x\n", "100000\n", 0},
    };
    for (const auto& c : cases) {
        write_file(dir + "/cpu.max", c.max);
        write_file(dir + "/cpu.cfs_quota_us", c.quota);
        write_file(dir + "/cpu.cfs_period_us", c.period);
        EXPECT_EQ(quota_cpus(dir, true), c.cpus) << c.max;
        EXPECT_EQ(quota_cpus(dir, false), c.cpus) << c.quota;
    }
    EXPECT_EQ(quota_cpus(dir + "/absent", true), 0);
    EXPECT_EQ(quota_cpus(dir + "/absent", false), 0);
    for (const char* name : {"/cpu.max", "/cpu.cfs_quota_us", "/cpu.cfs_period_us"})
        unlink((dir + name).c_str());
    rmdir(dir.c_str());
    EXPECT_GE(available_cores(), 1);
    EXPECT_GE(thread_count(0), 1);
    EXPECT_EQ(thread_count(1), 1);
}

} // namespace
