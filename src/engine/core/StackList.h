#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// A list whose first N elements live on the stack. The short lists a pass builds for one entity
// (its components, its children, a despawned piece's hooks) then cost no heap allocation, and,
// being local, they stay right when a callback runs the same pass again on another entity. A
// longer list moves on to the heap as a vector does. Hand-made rather than a vector over a
// monotonic arena: these lists are built thousands of times a frame, and the arena's set-up and
// release cost several times what the few pointers in them do.
template <class T, std::size_t N>
class StackList {
  static_assert(N > 0);

 public:
  // The elements; the subset of a vector's interface the passes use.
  class Items {
   public:
    Items() = default;
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    ~Items() {
      clear();
      if (data_ != Inline()) std::allocator<T>().deallocate(data_, capacity_);
    }

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

    template <class... Args>
    T& emplace_back(Args&&... args) {
      if (size_ == capacity_) return GrowAndEmplace(std::forward<Args>(args)...);
      T* slot = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
      ++size_;
      return *slot;
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }

    template <class It>
    void assign(It first, It last) {
      clear();
      for (; first != last; ++first) emplace_back(*first);
    }
    void clear() {
      std::destroy(data_, data_ + size_);
      size_ = 0;
    }

   private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(storage_)); }

    template <class... Args>
    T& GrowAndEmplace(Args&&... args) {
      const std::size_t grown = capacity_ * 2;
      T* fresh = std::allocator<T>().allocate(grown);
      // The new element first: its arguments may refer to an element about to move.
      ::new (static_cast<void*>(fresh + size_)) T(std::forward<Args>(args)...);
      std::uninitialized_move(data_, data_ + size_, fresh);
      std::destroy(data_, data_ + size_);
      if (data_ != Inline()) std::allocator<T>().deallocate(data_, capacity_);
      data_ = fresh;
      capacity_ = grown;
      ++size_;
      return data_[size_ - 1];
    }

    alignas(T) std::byte storage_[N * sizeof(T)];
    T* data_ = Inline();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
  };

  StackList() = default;
  StackList(const StackList&) = delete;
  StackList& operator=(const StackList&) = delete;

  Items items;
};

}  // namespace engine
