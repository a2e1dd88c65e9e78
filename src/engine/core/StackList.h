#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace engine {

// A list whose first N elements live on the stack. The short lists a pass builds for one entity
// (its components, its children, a despawned piece's hooks) then cost no heap allocation, and,
// being local, they stay right when a callback runs the same pass again on another entity. A
// longer list moves on to the heap as a vector does.
template <class T, std::size_t N>
class StackList {
 public:
  StackList() { items.reserve(N); }
  StackList(const StackList&) = delete;
  StackList& operator=(const StackList&) = delete;

 private:
  alignas(T) std::byte storage_[N * sizeof(T)];
  std::pmr::monotonic_buffer_resource arena_{storage_, sizeof storage_, std::pmr::new_delete_resource()};

 public:
  // Declared after the arena it draws from, so it is freed first.
  std::pmr::vector<T> items{&arena_};
};

}  // namespace engine
