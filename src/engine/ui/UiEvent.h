#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Listeners added at run time (a button's onClick, a slider's onValueChanged). A listener that
// throws is logged and the others still run: no exception leaves Invoke, so none crosses the
// frame loop. Listeners added or removed while the event runs take effect from the next Invoke,
// except that a removed listener is never called again.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    int id = nextId_++;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
    return id;
  }
  bool RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
      if (!Contains(entry.id)) continue;
      try {
        (*entry.fn)(args...);
      } catch (const std::exception& e) {
        LogError(std::string("an interface listener threw: ") + e.what());
      } catch (...) {
        LogError("an interface listener threw a non-standard exception");
      }
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  bool Contains(int id) const {
    for (const auto& e : listeners_) {
      if (e.id == id) return true;
    }
    return false;
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
