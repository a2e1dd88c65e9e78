#pragma once

#include <string>
#include <string_view>

namespace engine {

// Persistent key-value settings. A value stored as another kind reads as the default.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int GetInt(std::string_view key, int fallback = 0) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string GetText(std::string_view key, std::string_view fallback = {}) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  virtual bool Has(std::string_view key) = 0;
  virtual void Remove(std::string_view key) = 0;
  virtual void RemoveAll() = 0;
  // Makes everything written so far survive a power loss (checkpoints the journal).
  virtual void Flush() = 0;
};

}  // namespace engine
