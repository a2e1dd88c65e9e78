#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/util/Debug.h"
#include "data/util/Singleton.h"

namespace game {

// Keys are enumeration values cast to integers, which are small and distinct, so the value
// itself is a perfect hash.
class IntKeyComparer : public Singleton<IntKeyComparer> {
 public:
  IntKeyComparer() = default;
  static bool Equals(std::int32_t a, std::int32_t b) { return a == b; }
  static std::int32_t GetHashCode(std::int32_t key) { return key; }
  bool operator()(std::int32_t a, std::int32_t b) const { return Equals(a, b); }
  std::size_t operator()(std::int32_t key) const { return static_cast<std::size_t>(static_cast<std::uint32_t>(key)); }
};

class ByteKeyComparer : public Singleton<ByteKeyComparer> {
 public:
  ByteKeyComparer() = default;
  static bool Equals(std::uint8_t a, std::uint8_t b) { return a == b; }
  static std::int32_t GetHashCode(std::uint8_t key) { return key; }
  bool operator()(std::uint8_t a, std::uint8_t b) const { return Equals(a, b); }
  std::size_t operator()(std::uint8_t key) const { return key; }
};

// The kind-to-name tables (pool template names, setting keys, sound clips). Iteration follows
// insertion order, as the tables are written, so anything that walks a table (registering every
// template, say) does the same thing on every run.
template <class T>
class DictEnumKeyGenericVal {
 public:
  using value_type = std::pair<std::int32_t, T>;

  DictEnumKeyGenericVal() : index_(16, IntKeyComparer::Instance(), IntKeyComparer::Instance()) {}

  // Enumeration keys go in as their integer value.
  template <class K>
  requires std::is_enum_v<K>
  static std::int32_t Key(K kind) { return static_cast<std::int32_t>(kind); }
  static std::int32_t Key(std::int32_t key) { return key; }

  // False (and the table unchanged) when the key is already there.
  template <class K>
  bool Add(K key, T value) {
    const std::int32_t k = Key(key);
    if (index_.count(k) != 0) return false;
    index_.emplace(k, items_.size());
    items_.emplace_back(k, std::move(value));
    return true;
  }
  // Inserts or replaces; a replaced key keeps its place.
  template <class K>
  void Set(K key, T value) {
    if (T* existing = Find(key)) {
      *existing = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }
  template <class K>
  T& operator[](K key) {
    if (T* existing = Find(key)) return *existing;
    Add(key, T{});
    return items_.back().second;
  }

  // The value under the key. The tables are filled completely when first used, so a missing key
  // is a mistake in the caller: it is reported and answered with an empty value.
  template <class K>
  const T& Get(K key) const {
    if (const T* found = Find(key)) return *found;
    Debug::LogErrorFormat("no entry for key {0} in the table", Key(key));
    static const T empty{};
    return empty;
  }
  template <class K>
  bool TryGetValue(K key, T& out) const {
    const T* found = Find(key);
    if (found) out = *found;
    return found != nullptr;
  }
  template <class K>
  bool ContainsKey(K key) const {
    return index_.count(Key(key)) != 0;
  }
  template <class K>
  T* Find(K key) {
    auto it = index_.find(Key(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  template <class K>
  const T* Find(K key) const {
    auto it = index_.find(Key(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }

  std::size_t Count() const { return items_.size(); }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<value_type> items_;
  std::unordered_map<std::int32_t, std::size_t, IntKeyComparer, IntKeyComparer> index_;
};

}  // namespace game
