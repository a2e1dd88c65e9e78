/*
 * Keeps settings in one map from key to a value that is an int, a float or a text. A setter
 * replaces both value and kind, and a getter returns the value only when its kind matches, without
 * converting. Nothing is written to disk, so the inherited empty transaction calls suffice.
 */
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// Settings that live only as long as the process: the twin of SqliteSettings for tests, and the
// fallback when the data folder cannot be used.
class MemorySettings final : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int fallback = 0) override {
    auto* v = Find(key);
    auto* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) override {
    auto* v = Find(key);
    auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
  }
  std::string GetText(std::string_view key, std::string_view fallback = {}) override {
    auto* v = Find(key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
  }
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  void SetText(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
  bool Has(std::string_view key) override { return Find(key) != nullptr; }
  void Remove(std::string_view key) override {
    // Found first, then erased by iterator, so no temporary string is built for the key.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  void RemoveAll() override { values_.clear(); }
  void Flush() override {}

 private:
  using Value = std::variant<int, float, std::string>;
  // The pointer is valid until its key is removed.
  Value* Find(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  // std::less<> allows lookups by string_view.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
