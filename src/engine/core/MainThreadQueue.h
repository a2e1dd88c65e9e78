#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The only way into the main thread: workers (HTTP, audio callbacks) post closures that the
// frame loop runs in its platform phase.
class MainThreadQueue {
 public:
  static MainThreadQueue& Get();
  void Post(std::function<void()> fn);
  // Runs what was posted before the call; closures posted while draining wait for the next drain.
  int Drain();
  bool Empty() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
