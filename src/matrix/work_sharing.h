// One piece of work run on several threads at once, for the walks that are
// shared among the processor's cores (the cofactors of the adjoint, the
// parts of a large determinant).
//
// Every thread runs the same work function on the same context; the work
// takes its own share from the context by claiming numbered items
// (WorkItems) until none is left. So a thread that the system cannot start
// is done without: the threads that run, the caller's own among them, take
// its share, and the result does not depend on how many ran.
#ifndef QUADRIXEL_MATRIX_WORK_SHARING_H_
#define QUADRIXEL_MATRIX_WORK_SHARING_H_

#include <atomic>
#include <cassert>
#include <cstdint>

namespace quadrixel {

// Items of work numbered 0 .. count - 1, which the threads that share them
// claim one at a time: each item goes to one thread, and each thread is
// handed its items in increasing order.
struct WorkItems {
  std::int32_t count;
  std::atomic<std::int32_t> next{0};  // the item that the next claim takes
};

// Returns the number of an item of `items` that no thread has claimed yet,
// and claims it, or -1 when none is left.
inline std::int32_t claimItem(WorkItems& items) {
  const std::int32_t item = items.next.fetch_add(1, std::memory_order_relaxed);
  assert(item >= 0);
  return item < items.count ? item : -1;
}

// Called before each helper thread is started, with its number 0, 1, ...;
// for tests, it may throw std::system_error, as std::thread does when the
// system cannot start a thread. No later start is then tried.
using ThreadStartHook = void (*)(int helper);

// Most threads that runOnThreads starts, the caller's own among them.
inline constexpr int WORK_THREADS_MAX = 64;

// Returns `threads`, as a caller asks for them, clamped to 1 ..
// WORK_THREADS_MAX and to at most `items`: the threads to hand runOnThreads
// for work of `items` pieces that cannot be shared more finely. Requires
// items >= 1.
int workThreads(int threads, int items = WORK_THREADS_MAX);

// Runs work(context) on `threads` threads, the caller's own among them, and
// returns when every one has returned. Requires 1 <= threads <=
// WORK_THREADS_MAX (see workThreads) and work not null; `beforeStart` may be
// null.
void runOnThreads(int threads, void (*work)(void* context), void* context,
                  ThreadStartHook beforeStart = nullptr);

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_WORK_SHARING_H_
