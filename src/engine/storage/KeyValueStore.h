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
  // The writes between a begin and its commit reach the disk together or not at all, so a kill
  // in between leaves the state before them. Pairs nest; only the outermost commit writes. A
  // store that writes nothing to disk has nothing to group.
  virtual void BeginTransaction() {}
  virtual void CommitTransaction() {}
};

// Groups the writes made while it lives into one transaction of the store.
class StoreTransaction {
 public:
  explicit StoreTransaction(KeyValueStore& store) : store_(store) { store_.BeginTransaction(); }
  ~StoreTransaction() { store_.CommitTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  KeyValueStore& store_;
};

}  // namespace engine
