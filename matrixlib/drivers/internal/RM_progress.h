// A progress line on standard error for long pair runs: pairs done, time
// elapsed, an estimate of the time left. Shown only when enabled and standard
// error is a terminal, refreshed at most four times a second, erased at the end.
#pragma once

#include <chrono>
#include <cstddef>

class Progress {
  public:
    Progress(bool wanted, std::size_t total);
    void advance(std::size_t pairs);
    void finish();

  private:
    bool shown_;
    bool drawn_ = false;
    std::size_t total_;
    std::size_t done_ = 0;
    std::chrono::steady_clock::time_point start_, last_;
};
