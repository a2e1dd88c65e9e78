#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Component;

// The components whose wakes moved World::SleepChanges() last, each under the count it moved to,
// so a holder of answers that only a sleeping component's waking can change tells which woke
// since it last looked instead of taking every one as woken. The count also moves where nothing
// is logged (a sleeping component disabled or deactivated); that count's entry stays stale, and a
// reader finding a stale or overwritten entry must not trust the log for that stretch.
struct WakeLog {
  static constexpr std::size_t SIZE = 128;
  struct Entry {
    std::uint64_t count;
    const void* woke;
  };
  // Zeroed at start: no count is 0 after a wake.
  static inline Entry entries[SIZE] = {};
  // `woke` is the component or transform whose wake moved the count to `count`.
  static void Note(std::uint64_t count, const void* woke) { entries[count % SIZE] = Entry{count, woke}; }
  // Calls `each` with what woke at every count after `since` up to `now`; false, having stopped,
  // when one of those counts is not logged or `each` answers false.
  template <class F>
  static bool Since(std::uint64_t since, std::uint64_t now, F&& each) {
    if (now - since > SIZE) return false;
    for (std::uint64_t count = since + 1; count <= now; ++count) {
      const Entry& entry = entries[count % SIZE];
      if (entry.count != count || !each(entry.woke)) return false;
    }
    return true;
  }
};

}  // namespace engine
