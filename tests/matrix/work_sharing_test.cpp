#include "matrix/work_sharing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <system_error>

namespace quadrixel {

namespace {

void countRun(void* context) { static_cast<std::atomic<int>*>(context)->fetch_add(1); }

// The work runs once on each of the threads asked for, the caller's own among
// them.
TEST(RunOnThreads, RunsTheWorkOnceOnEveryThread) {
  for (const int threads : {1, 2, 5, WORK_THREADS_MAX}) {
    std::atomic<int> runs{0};
    runOnThreads(threads, countRun, &runs);
    EXPECT_EQ(runs.load(), threads) << threads << " threads";
  }
}

// When a helper cannot be started, no later one is tried, and the work runs
// on the caller and the helpers that did start, whichever start fails.
TEST(RunOnThreads, AThreadThatCannotStartIsDoneWithout) {
  static int failingStart;
  static std::atomic<int> startsTried{0};
  const ThreadStartHook failFromThere = [](int helper) {
    startsTried.fetch_add(1);
    if (helper >= failingStart) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
  };
  for (const int threads : {2, 5}) {
    for (failingStart = 0; failingStart + 1 < threads; ++failingStart) {
      const std::string where =
          std::to_string(threads) + " threads, start " + std::to_string(failingStart) + " fails";
      startsTried = 0;
      std::atomic<int> runs{0};
      runOnThreads(threads, countRun, &runs, failFromThere);
      EXPECT_EQ(runs.load(), failingStart + 1) << where;
      EXPECT_EQ(startsTried.load(), failingStart + 1) << where;
    }
  }
}

}  // namespace

}  // namespace quadrixel
