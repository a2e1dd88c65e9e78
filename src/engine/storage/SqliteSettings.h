#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/storage/KeyValueStore.h"

struct sqlite3;

namespace engine {

class EncipheredSettings;

// Settings in one SQLite file over one connection (two connections would expose the WAL-reset
// fault fixed only in SQLite 3.52). Reads come from a cache filled at open; every Set… and
// Remove… commits at once, so a crash loses nothing already returned from.
class SqliteSettings final : public KeyValueStore {
 public:
  // Keys with this prefix belong to the engine (the install salt) and survive RemoveAll.
  static constexpr std::string_view RESERVED_PREFIX = "__engine_";

  // Creates the file when missing. An unreadable, foreign or corrupt file is an error naming the
  // path, so the caller can decide (move it aside, start fresh); the file is left untouched.
  static Result<std::unique_ptr<SqliteSettings>> Open(const std::filesystem::path& path);

  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetText(std::string_view key, std::string_view fallback = {}) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetText(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) override;
  void Remove(std::string_view key) override;
  // Removes every setting except the engine's reserved keys.
  void RemoveAll() override;
  // Inside a transaction the checkpoint waits for the commit.
  void Flush() override;
  // One SQLite transaction over both tables of the file (the enciphered store shares the
  // connection). A write that fails inside it fails the whole: the later ones are not sent, the
  // commit rolls everything back, and the values stay in memory as after any failed write.
  void BeginTransaction() override;
  void CommitTransaction() override;

  // The outcome of the latest Set…, Remove… or Flush. The interface's writers return nothing
  // (the game's rule is to keep going), so a full disk is reported here; the cache still holds
  // the value for the rest of the session.
  const Status& LastWriteStatus() const;
  // Writes (of this store and of the enciphered one on its connection) that failed since open.
  // The first is logged once as an error naming the file; the rest are only counted, and the
  // count is logged when the store closes.
  int FailedWrites() const;

 private:
  friend class EncipheredSettings;
  void NoteWrite(const Status& status);
  // For the enciphered store's writes: whether they go to disk now, and who hears the outcome.
  bool InTransaction() const;
  bool TransactionFailed() const;
  void OnTransactionEnd(std::function<void(bool committed)> listener);
  struct Impl;
  explicit SqliteSettings(std::unique_ptr<Impl> impl);
  // The shared connection, for EncipheredSettings' own table.
  sqlite3* Connection() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
