#include "engine/storage/SqliteSettings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Written to the kind column, so these numbers are part of the file format.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

using Value = std::variant<int, float, std::string>;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
  // close_v2 so a statement still held elsewhere cannot keep the handle open half-closed.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using OwnedConnection = std::unique_ptr<sqlite3, ConnectionDeleter>;

struct CachedValue {
  Value value;
  // False after a failed commit, so setting the same value again retries the write.
  bool persisted = false;
};

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats: NaN must equal itself and -0 must differ from 0 here.
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL rather than ''.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::optional<Value> RowValue(sqlite3_stmt* statement) {
  const auto kind = sqlite3_column_int64(statement, 1);
  if (kind == static_cast<int>(Kind::Int)) {
    if (sqlite3_column_type(statement, 2) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 i = sqlite3_column_int64(statement, 2);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return Value(static_cast<int>(i));
  }
  if (kind == static_cast<int>(Kind::Float)) {
    // SQLite stores a bound NaN as NULL, and NaN is the only float we ever write that way.
    if (sqlite3_column_type(statement, 3) == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
    return Value(static_cast<float>(sqlite3_column_double(statement, 3)));
  }
  if (kind == static_cast<int>(Kind::Text)) {
    if (sqlite3_column_type(statement, 4) == SQLITE_NULL) return std::nullopt;
    return Value(ColumnText(statement, 4));
  }
  return std::nullopt;
}

}  // namespace

struct SqliteSettings::Impl {
  std::filesystem::path path;
  // Declared before the statements so it is destroyed after them.
  OwnedConnection db;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  Statement checkpoint;
  std::map<std::string, CachedValue, std::less<>> cache;
  Status lastWrite;
  int failedWrites = 0;
  int transactionDepth = 0;
  bool transactionFailed = false;
  bool flushAtCommit = false;
  // Keys written in the open transaction, to mark unsaved again when it rolls back.
  std::vector<std::string> transactionKeys;
  std::function<void(bool committed)> transactionEnd;

  ~Impl() {
    if (failedWrites > 1) {
      LogError("settings file " + path.string() + ": " + std::to_string(failedWrites) +
               " writes failed in this session; their values were kept in memory only");
    }
  }

  // A read-only or immutable file or a full disk fails every write the same way, so one line
  // says it; repeating it for each change would bury everything else in the log.
  void Note(const Status& status) {
    if (status) return;
    if (failedWrites++ == 0) {
      LogError("settings file " + path.string() + " cannot be written (" + status.ErrorText() +
               "); the game goes on with the values in memory, and later failed writes are only counted");
    }
  }

  Error Fail(std::string_view what) const {
    const char* detail = db ? sqlite3_errmsg(db.get()) : "out of memory";
    return Error{"settings file " + path.string() + ": " + std::string(what) + ": " + detail};
  }

  Result<Statement> Prepare(std::string_view sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
      return Fail("cannot prepare \"" + std::string(sql) + "\"");
    }
    return Statement(statement);
  }

  Status Exec(const char* sql, std::string_view what) const {
    if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(what);
    return {};
  }

  // Runs a statement that returns no rows and commits (autocommit, or with the open
  // transaction), leaving it ready for reuse.
  Status Run(sqlite3_stmt* statement, std::string_view what) {
    if (transactionDepth > 0 && transactionFailed) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      return Error{"settings: " + std::string(what) + ": an earlier write of the same transaction failed"};
    }
    const int rc = sqlite3_step(statement);
    Status status;
    if (rc != SQLITE_DONE) status = Error{"settings: " + std::string(what) + ": " + sqlite3_errmsg(db.get())};
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!status && transactionDepth > 0) transactionFailed = true;
    return status;
  }

  void Write(std::string_view key, Value value) {
    auto it = cache.find(key);
    // The game may set the same value every frame; an unchanged value costs no disk write.
    if (it != cache.end() && it->second.persisted && SameValue(it->second.value, value)) {
      lastWrite = Status::Success();
      return;
    }
    sqlite3_stmt* statement = upsert.get();
    BindText(statement, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
      sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
      sqlite3_bind_double(statement, 4, static_cast<double>(*f));
    } else {
      sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Text));
      BindText(statement, 5, std::get<std::string>(value));
    }
    lastWrite = Run(statement, "cannot store \"" + std::string(key) + "\"");
    Note(lastWrite);
    if (transactionDepth > 0) transactionKeys.emplace_back(key);
    CachedValue cached{std::move(value), lastWrite.Ok()};
    if (it != cache.end()) {
      it->second = std::move(cached);
    } else {
      cache.emplace(std::string(key), std::move(cached));
    }
  }
};

SqliteSettings::SqliteSettings(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteSettings::~SqliteSettings() = default;

Result<std::unique_ptr<SqliteSettings>> SqliteSettings::Open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  impl->db.reset(raw);
  if (rc != SQLITE_OK) return impl->Fail("cannot open");
  sqlite3_extended_result_codes(raw, 1);
  // A second copy of the game may hold the lock for a moment; waiting beats failing a write.
  sqlite3_busy_timeout(raw, 2000);

  // Before anything writes: a damaged file is reported, not written into. The file is small,
  // so reading all of it once at start costs little.
  {
    auto check = impl->Prepare("PRAGMA quick_check(1)");
    if (!check) return Error{check.ErrorText()};
    const int step = sqlite3_step(check->get());
    if (step != SQLITE_ROW) return impl->Fail("cannot read");
    const std::string verdict = ColumnText(check->get(), 0);
    if (verdict != "ok") return Error{"settings file " + path.string() + ": damaged: " + verdict};
  }
  {
    // A file system without shared memory refuses WAL and keeps the old journal; settings still
    // work then, only with rollback-journal durability, so that is not an error.
    auto wal = impl->Prepare("PRAGMA journal_mode=WAL");
    if (!wal) return Error{wal.ErrorText()};
    if (sqlite3_step(wal->get()) != SQLITE_ROW) return impl->Fail("cannot set the journal mode");
  }
  if (auto s = impl->Exec("PRAGMA synchronous=NORMAL", "cannot set synchronous mode"); !s) return Error{s.ErrorText()};
  if (auto s =
          impl->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT)",
                     "cannot create the prefs table");
      !s) {
    return Error{s.ErrorText()};
  }

  struct Prepared {
    Statement* target;
    const char* sql;
  };
  const Prepared statements[] = {
      {&impl->upsert,
       "INSERT INTO prefs(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO UPDATE SET "
       "kind = excluded.kind, i = excluded.i, f = excluded.f, s = excluded.s"},
      {&impl->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&impl->removeAll, "DELETE FROM prefs WHERE key IS NULL OR substr(key, 1, length(?1)) <> ?1"},
      {&impl->checkpoint, "PRAGMA wal_checkpoint(TRUNCATE)"},
  };
  for (const Prepared& p : statements) {
    auto statement = impl->Prepare(p.sql);
    if (!statement) return Error{statement.ErrorText()};
    *p.target = std::move(statement).Value();
  }

  auto select = impl->Prepare("SELECT key, kind, i, f, s FROM prefs");
  if (!select) return Error{select.ErrorText()};
  int step;
  while ((step = sqlite3_step(select->get())) == SQLITE_ROW) {
    if (sqlite3_column_type(select->get(), 0) == SQLITE_NULL) continue;
    // A row this code did not write (unknown kind, missing value) reads as absent.
    if (auto value = RowValue(select->get())) {
      impl->cache.insert_or_assign(ColumnText(select->get(), 0), CachedValue{std::move(*value), true});
    }
  }
  if (step != SQLITE_DONE) return impl->Fail("cannot read the settings");

  return std::unique_ptr<SqliteSettings>(new SqliteSettings(std::move(impl)));
}

int SqliteSettings::GetInt(std::string_view key, int fallback) {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return fallback;
  const int* value = std::get_if<int>(&it->second.value);
  return value ? *value : fallback;
}

float SqliteSettings::GetFloat(std::string_view key, float fallback) {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return fallback;
  const float* value = std::get_if<float>(&it->second.value);
  return value ? *value : fallback;
}

std::string SqliteSettings::GetText(std::string_view key, std::string_view fallback) {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second.value);
  return value ? *value : std::string(fallback);
}

void SqliteSettings::SetInt(std::string_view key, int value) { impl_->Write(key, value); }

void SqliteSettings::SetFloat(std::string_view key, float value) { impl_->Write(key, value); }

void SqliteSettings::SetText(std::string_view key, std::string_view value) { impl_->Write(key, std::string(value)); }

bool SqliteSettings::Has(std::string_view key) { return impl_->cache.contains(key); }

void SqliteSettings::Remove(std::string_view key) {
  if (auto it = impl_->cache.find(key); it != impl_->cache.end()) impl_->cache.erase(it);
  // Deleted even when not cached, so a row the cache skipped as unreadable goes too.
  BindText(impl_->remove.get(), 1, key);
  impl_->lastWrite = impl_->Run(impl_->remove.get(), "cannot remove \"" + std::string(key) + "\"");
  impl_->Note(impl_->lastWrite);
}

void SqliteSettings::RemoveAll() {
  std::erase_if(impl_->cache, [](const auto& entry) { return !entry.first.starts_with(RESERVED_PREFIX); });
  BindText(impl_->removeAll.get(), 1, RESERVED_PREFIX);
  impl_->lastWrite = impl_->Run(impl_->removeAll.get(), "cannot remove all settings");
  impl_->Note(impl_->lastWrite);
}

void SqliteSettings::Flush() {
  if (impl_->transactionDepth > 0) {
    impl_->flushAtCommit = true;
    return;
  }
  sqlite3_stmt* statement = impl_->checkpoint.get();
  const int rc = sqlite3_step(statement);
  Status status;
  if (rc != SQLITE_ROW) {
    status = Error{"settings: cannot checkpoint the journal: " + std::string(sqlite3_errmsg(impl_->db.get()))};
    impl_->Note(status);
  } else if (sqlite3_column_int(statement, 0) != 0) {
    status = Error{"settings: the journal checkpoint was blocked by another reader"};
  }
  sqlite3_reset(statement);
  impl_->lastWrite = std::move(status);
}

void SqliteSettings::BeginTransaction() {
  if (impl_->transactionDepth++ > 0) return;
  impl_->transactionFailed = false;
  impl_->flushAtCommit = false;
  impl_->transactionKeys.clear();
  // IMMEDIATE takes the write lock now, so a second copy of the game is waited for here rather
  // than failing the commit half-way.
  if (Status begun = impl_->Exec("BEGIN IMMEDIATE", "cannot begin a transaction"); !begun) {
    impl_->transactionFailed = true;
    impl_->Note(begun);
  }
}

void SqliteSettings::CommitTransaction() {
  if (impl_->transactionDepth == 0 || --impl_->transactionDepth > 0) return;
  Impl& d = *impl_;
  if (!d.transactionFailed) {
    if (Status committed = d.Exec("COMMIT", "cannot commit a transaction"); !committed) {
      d.transactionFailed = true;
      d.Note(committed);
      d.lastWrite = std::move(committed);
    }
  }
  if (d.transactionFailed) {
    // SQLite may have rolled back already (a full disk does); then this is a harmless error.
    if (!sqlite3_get_autocommit(d.db.get())) sqlite3_exec(d.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    for (const std::string& key : d.transactionKeys) {
      if (auto it = d.cache.find(key); it != d.cache.end()) it->second.persisted = false;
    }
    if (d.lastWrite) d.lastWrite = Error{"settings file " + d.path.string() + ": a transaction was rolled back"};
  }
  const bool committed = !d.transactionFailed;
  d.transactionKeys.clear();
  d.transactionFailed = false;
  if (d.transactionEnd) d.transactionEnd(committed);
  if (std::exchange(d.flushAtCommit, false) && committed) Flush();
}

bool SqliteSettings::InTransaction() const { return impl_->transactionDepth > 0; }

bool SqliteSettings::TransactionFailed() const { return impl_->transactionDepth > 0 && impl_->transactionFailed; }

void SqliteSettings::OnTransactionEnd(std::function<void(bool committed)> listener) {
  impl_->transactionEnd = std::move(listener);
}

const Status& SqliteSettings::LastWriteStatus() const { return impl_->lastWrite; }

int SqliteSettings::FailedWrites() const { return impl_->failedWrites; }

void SqliteSettings::NoteWrite(const Status& status) {
  impl_->Note(status);
  if (!status && impl_->transactionDepth > 0) impl_->transactionFailed = true;
}

sqlite3* SqliteSettings::Connection() const { return impl_->db.get(); }

}  // namespace engine
