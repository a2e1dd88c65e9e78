#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A map that iterates in insertion order, for every place where order reaches output or play.
// Lookup is O(log n); erase is O(n), which suits the small tables it holds.
template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  template <class Q>
  static constexpr bool StringKeyView =
      std::is_same_v<K, std::string> && !std::is_same_v<Q, std::string> && std::is_convertible_v<const Q&, std::string_view>;

  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(key, items_.size());
    items_.emplace_back(key, V{});
    return items_.back().second;
  }
  // Inserts or replaces; a replaced key keeps its place.
  void Set(const K& key, V value) { (*this)[key] = std::move(value); }
  bool Contains(const K& key) const { return index_.count(key) != 0; }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  // String keys are also looked up by anything that views as a string, without building a key.
  template <class Q>
    requires StringKeyView<Q>
  bool Contains(const Q& key) const {
    return index_.find(std::string_view(key)) != index_.end();
  }
  template <class Q>
    requires StringKeyView<Q>
  V* Find(const Q& key) {
    auto it = index_.find(std::string_view(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  template <class Q>
    requires StringKeyView<Q>
  const V* Find(const Q& key) const {
    auto it = index_.find(std::string_view(key));
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  bool Erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    std::size_t pos = it->second;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
    index_.erase(it);
    for (auto& [k, i] : index_) {
      if (i > pos) --i;
    }
    return true;
  }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::vector<value_type> items_;
  std::map<K, std::size_t, std::less<>> index_;
};

}  // namespace engine
