/*
 * Hands closures from whichever thread calls Post to the one calling Drain, through a
 * mutex-guarded vector that is swapped out whole.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Get() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // The lock is released by now, so a closure may call Post without deadlocking on the
  // non-recursive mutex.
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogError(std::string("main-thread task failed: ") + e.what());
    }
  }
  // Counts failed closures too.
  return static_cast<int>(batch.size());
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

}  // namespace engine
