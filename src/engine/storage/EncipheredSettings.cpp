/*
 * Stores typed values enciphered and authenticated in the table "secure", over the connection of a
 * SqliteSettings. A Set method encodes its value to bytes, and Write puts the kind byte in front,
 * enciphers, adds the tag and upserts the record under the hashed name. A Get method goes the
 * other way through ReadKind and Read, which checks the tag before it deciphers anything. Open
 * must settle the install salt before it derives the three keys. Writes share the owner's
 * transaction state, and records the disk did not take are kept in memory, where Read looks first.
 */
#include "engine/storage/EncipheredSettings.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/codec/Base64.h"
#include "engine/codec/Bytes.h"
#include "engine/codec/Crypto.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using codec::Bytes;
using codec::ByteView;

// Open replaces a stored salt of any other length, so changing this makes every value already
// stored unreadable.
constexpr std::size_t SALT_SIZE = 32;
// A record is the IV, the cipher text, then the tag. An int makes 1 kind byte and 4 value bytes,
// which fit one block, so its record takes 16 + 16 + 32 = 64 bytes, the least Read accepts.
constexpr std::size_t IV_SIZE = 16;
constexpr std::size_t BLOCK_SIZE = 16;
constexpr std::size_t TAG_SIZE = 32;

// First byte of every plaintext, so a value read as another kind is recognised; part of the format.
enum class Kind : std::uint8_t { Bool = 1, Int = 2, Text = 3 };

static_assert(sizeof(int) == 4, "ints are stored as four bytes");

// Only the statements are released here; the connection belongs to the SqliteSettings and stays
// open.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

void Append(Bytes& out, ByteView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// HKDF-Expand's first block: one 32-byte key per purpose, so the cipher, the value MAC and the
// name hash never share a key.
Bytes DeriveKey(ByteView pseudoRandomKey, std::string_view purpose) {
  Bytes info(purpose.begin(), purpose.end());
  // The block counter that HKDF appends. One block gives 32 bytes, just what AES-256 needs; a
  // longer key would need further blocks.
  info.push_back(0x01);
  return codec::HmacSha256(pseudoRandomKey, info);
}

void Wipe(Bytes& bytes) {
  // explicit_bzero is not optimised away, as a plain memset on a buffer about to be freed may be.
  if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
}

// A record that passed its check, with the kind byte split off the value's own bytes.
struct Plain {
  Kind kind;
  Bytes payload;
};

}  // namespace

// Both record maps are keyed by the hashed name and hold enciphered records, so values waiting for
// the disk are not kept as plaintext.
struct EncipheredSettings::Impl {
  // Borrowed, like the connection below; the destructor still calls the owner, so it must be alive
  // then.
  SqliteSettings* owner = nullptr;
  sqlite3* db = nullptr;
  // Records whose write failed (none: a failed removal), by name id: the game goes on with
  // them for the rest of the session as if they were stored.
  std::map<Bytes, std::optional<Bytes>> unsaved;
  // Records written in the owner's open transaction: were it rolled back, they become unsaved.
  std::map<Bytes, std::optional<Bytes>> inTransaction;
  // Names whose stored record failed its check, each warned about once.
  std::set<std::string, std::less<>> damagedWarned;
  // Open prepares these three once. Each use ends with a reset and cleared bindings, which leaves
  // them ready for the next.
  Statement select;
  Statement upsert;
  Statement remove;
  Bytes encryptionKey;
  Bytes macKey;
  Bytes nameKey;
  // Reads as success until the first write or removal.
  Status lastWrite;

  ~Impl() {
    Wipe(encryptionKey);
    Wipe(macKey);
    Wipe(nameKey);
  }

  // The same name always gives the same 32 bytes under one key, so the hash can serve as the
  // lookup key of the table and the maps.
  Bytes NameId(std::string_view name) const { return codec::HmacSha256(nameKey, codec::AsBytes(name)); }

  // The MAC covers the stored name too, so a valid value copied onto another name does not
  // authenticate there.
  Bytes Tag(ByteView nameId, ByteView ivAndCipher) const {
    // The name hash has a fixed length, so joining the two parts without a separator stays
    // unambiguous.
    Bytes input(nameId.begin(), nameId.end());
    Append(input, ivAndCipher);
    return codec::HmacSha256(macKey, input);
  }

  std::optional<Plain> Read(std::string_view name) {
    const Bytes nameId = NameId(name);
    Bytes record;
    bool found = false;
    // Looked up before the table, which may still hold the older value that the failed write was
    // meant to replace.
    if (auto it = unsaved.find(nameId); it != unsaved.end()) {
      // A removal that failed: the row may still be in the table but must read as gone.
      if (!it->second) return std::nullopt;
      record = *it->second;
    } else {
      sqlite3_stmt* statement = select.get();
      sqlite3_bind_blob(statement, 1, nameId.data(), static_cast<int>(nameId.size()), SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        found = true;
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        // Copied before the reset below, after which SQLite's pointer is no longer valid.
        if (blob) record.assign(blob, blob + size);
      }
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }

    // A row with an empty or NULL value counts as damage, while no row at all is plain absence and
    // gives no warning.
    if (found && record.empty()) return Damaged(name);
    if (record.empty()) return std::nullopt;
    // The cipher text must be one or more whole blocks. 80 bytes pass, as 80 - 48 = 32 is two
    // blocks; 70 bytes leave 22 and fail.
    if (record.size() < IV_SIZE + BLOCK_SIZE + TAG_SIZE || (record.size() - IV_SIZE - TAG_SIZE) % BLOCK_SIZE != 0) {
      return Damaged(name);
    }
    const ByteView all(record);
    const ByteView ivAndCipher = all.first(record.size() - TAG_SIZE);
    // Checked before deciphering, so altered bytes never reach the cipher. The constant-time
    // compare does not show how many leading bytes matched.
    if (!codec::ConstantTimeEqual(Tag(nameId, ivAndCipher), all.last(TAG_SIZE))) return Damaged(name);
    auto plain = codec::AesCbcDecrypt(encryptionKey, ivAndCipher.first(IV_SIZE), ivAndCipher.subspan(IV_SIZE));
    if (!plain || plain->empty()) return Damaged(name);
    const auto kind = static_cast<Kind>((*plain)[0]);
    // The cast accepts any byte, so a value such as 7 would otherwise pass as a Kind with no name.
    if (kind != Kind::Bool && kind != Kind::Int && kind != Kind::Text) return Damaged(name);
    return Plain{kind, Bytes(plain->begin() + 1, plain->end())};
  }

  // A stored value that fails its check still reads as absent, but the loss is said once, so a
  // player's vanished progress leaves a trace. The value itself is never written out.
  std::nullopt_t Damaged(std::string_view name) {
    // insert reports true only the first time a name is added, which limits the warning to one per
    // name.
    if (damagedWarned.insert(std::string(name)).second) {
      LogWarning("enciphered settings: the stored value of \"" + std::string(name) +
                 "\" is damaged or was written under another key; it reads as absent");
    }
    return std::nullopt;
  }

  std::optional<Bytes> ReadKind(std::string_view name, Kind kind) {
    auto plain = Read(name);
    if (!plain || plain->kind != kind) return std::nullopt;
    return std::move(plain->payload);
  }

  void Write(std::string_view name, Kind kind, ByteView payload) {
    Bytes plain{static_cast<std::uint8_t>(kind)};
    Append(plain, payload);
    // A fresh IV for each write makes the same value encipher to different bytes every time.
    const Bytes iv = codec::RandomBytes(IV_SIZE);
    auto cipher = iv.size() == IV_SIZE ? codec::AesCbcEncrypt(encryptionKey, iv, plain) : std::nullopt;
    Wipe(plain);
    if (!cipher) {
      lastWrite = Error{"enciphered settings: cannot encipher a value"};
      return;
    }
    const Bytes nameId = NameId(name);
    Bytes record = iv;
    Append(record, *cipher);
    // The tag is complete before Append grows record, so the view handed to Tag is not read after
    // a reallocation.
    Append(record, Tag(nameId, record));

    sqlite3_stmt* statement = upsert.get();
    sqlite3_bind_blob(statement, 1, nameId.data(), static_cast<int>(nameId.size()), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 2, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    lastWrite = Step(statement, "cannot store a value");
    // Step has already cleared the bindings that pointed into record, so its buffer can be moved
    // away now.
    Keep(nameId, std::move(record), lastWrite);
  }

  // After a write: a stored record needs no copy; an unsaved one (or an unsaved removal) is kept.
  void Keep(const Bytes& nameId, std::optional<Bytes> record, const Status& written) {
    // Inside a transaction a failed write also marks the owner's transaction as failed, so its
    // commit turns into a rollback.
    owner->NoteWrite(written);
    if (written) {
      unsaved.erase(nameId);
      // Until the outermost commit the row can still be rolled back, so a copy of the record is
      // held back.
      if (owner->InTransaction()) inTransaction.insert_or_assign(nameId, std::move(record));
    } else {
      unsaved.insert_or_assign(nameId, std::move(record));
    }
  }

  void EndTransaction(bool committed) {
    if (!committed) {
      for (auto& [nameId, record] : inTransaction) unsaved.insert_or_assign(nameId, std::move(record));
    }
    // The next transaction must start with an empty list, whichever way this one ended.
    inTransaction.clear();
  }

  Status Step(sqlite3_stmt* statement, std::string_view what) {
    Status status;
    // The whole transaction will be rolled back, so nothing more is executed in it.
    if (owner->TransactionFailed()) {
      status = Error{"enciphered settings: " + std::string(what) + ": an earlier write of the same transaction failed"};
    } else if (sqlite3_step(statement) != SQLITE_DONE) {
      status = Error{"enciphered settings: " + std::string(what) + ": " + sqlite3_errmsg(db)};
    }
    // Runs on the refused path too: the caller has bound pointers to its local buffers, and they
    // must not stay in the statement.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return status;
  }
};

EncipheredSettings::EncipheredSettings(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

EncipheredSettings::~EncipheredSettings() {
  // The listener holds a bare pointer to the Impl, so it is taken off the owner before the Impl is
  // freed.
  if (impl_) impl_->owner->OnTransactionEnd(nullptr);
}

Result<std::unique_ptr<EncipheredSettings>> EncipheredSettings::Open(SqliteSettings& settings,
                                                                     std::string_view keyText) {
  auto impl = std::make_unique<Impl>();
  impl->owner = &settings;
  impl->db = settings.Connection();
  auto fail = [&](std::string_view what) {
    return Error{"enciphered settings: " + std::string(what) + ": " + sqlite3_errmsg(impl->db)};
  };
  if (sqlite3_exec(impl->db, "CREATE TABLE IF NOT EXISTS secure(name BLOB PRIMARY KEY, value BLOB)", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    return fail("cannot create the secure table");
  }
  struct Prepared {
    Statement* target;
    const char* sql;
  };
  const Prepared statements[] = {
      {&impl->select, "SELECT value FROM secure WHERE name = ?1"},
      {&impl->upsert,
       "INSERT INTO secure(name, value) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET value = excluded.value"},
      {&impl->remove, "DELETE FROM secure WHERE name = ?1"},
  };
  for (const Prepared& p : statements) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(impl->db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      return fail("cannot prepare a statement");
    }
    // Handed over at once, so a failure on a later statement still finalises the earlier ones.
    p.target->reset(statement);
  }

  // A missing or damaged salt is replaced; values sealed under the old one then read as absent,
  // which is what they would do anyway.
  std::optional<Bytes> salt = codec::Base64Decode(settings.GetText(SALT_KEY));
  if (!salt || salt->size() != SALT_SIZE) {
    salt = codec::RandomBytes(SALT_SIZE);
    if (salt->size() != SALT_SIZE) return Error{"enciphered settings: no random source for the install salt"};
    settings.SetText(SALT_KEY, codec::Base64Encode(*salt));
    // Without a stored salt the next start would make a new one, and all values sealed in this
    // session would be lost.
    if (!settings.LastWriteStatus()) return Error{"enciphered settings: " + settings.LastWriteStatus().ErrorText()};
  }

  // HKDF-Extract with the install salt.
  Bytes pseudoRandomKey = codec::HmacSha256(*salt, codec::AsBytes(keyText));
  // These purpose strings are part of the format: with another one, stored values fail their check
  // or their rows are no longer found.
  impl->encryptionKey = DeriveKey(pseudoRandomKey, "chipfall settings cipher");
  impl->macKey = DeriveKey(pseudoRandomKey, "chipfall settings value mac");
  impl->nameKey = DeriveKey(pseudoRandomKey, "chipfall settings name mac");
  Wipe(pseudoRandomKey);
  // Moving the unique_ptr below does not move the Impl itself, so this pointer stays valid. The
  // owner has room for one listener, and setting this one replaces any earlier one.
  Impl* raw = impl.get();
  settings.OnTransactionEnd([raw](bool committed) { raw->EndTransaction(committed); });
  return std::unique_ptr<EncipheredSettings>(new EncipheredSettings(std::move(impl)));
}

bool EncipheredSettings::GetBool(std::string_view name, bool fallback) {
  auto payload = impl_->ReadKind(name, Kind::Bool);
  // SetBool writes exactly one byte, 0 or 1; anything else is not a bool.
  if (!payload || payload->size() != 1 || (*payload)[0] > 1) return fallback;
  return (*payload)[0] == 1;
}

int EncipheredSettings::GetInt(std::string_view name, int fallback) {
  auto payload = impl_->ReadKind(name, Kind::Int);
  if (!payload || payload->size() != 4) return fallback;
  std::uint32_t bits = 0;
  // Starts at the highest byte: 2C 01 00 00 gives 0, 0, 1, then 1 * 256 + 44 = 300.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | (*payload)[static_cast<std::size_t>(i)];
  return std::bit_cast<int>(bits);
}

std::string EncipheredSettings::GetText(std::string_view name, std::string_view fallback) {
  auto payload = impl_->ReadKind(name, Kind::Text);
  // A stored empty text has an empty payload that is still present, so it returns "" and not the
  // fallback.
  return payload ? codec::AsString(*payload) : std::string(fallback);
}

void EncipheredSettings::SetBool(std::string_view name, bool value) {
  const std::uint8_t byte = value ? 1 : 0;
  impl_->Write(name, Kind::Bool, ByteView(&byte, 1));
}

void EncipheredSettings::SetInt(std::string_view name, int value) {
  // Little-endian, fixed, so the file reads the same on any machine.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // 300 becomes 2C 01 00 00, and -2 becomes FE FF FF FF.
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  impl_->Write(name, Kind::Int, bytes);
}

void EncipheredSettings::SetText(std::string_view name, std::string_view value) {
  impl_->Write(name, Kind::Text, codec::AsBytes(value));
}

// Accepts any kind, so a Get method of another kind can still return its fallback.
bool EncipheredSettings::Has(std::string_view name) { return impl_->Read(name).has_value(); }

// Removing a name that was never stored succeeds, since a DELETE that matches no row is no error.
void EncipheredSettings::Remove(std::string_view name) {
  const Bytes nameId = impl_->NameId(name);
  sqlite3_stmt* statement = impl_->remove.get();
  sqlite3_bind_blob(statement, 1, nameId.data(), static_cast<int>(nameId.size()), SQLITE_STATIC);
  impl_->lastWrite = impl_->Step(statement, "cannot remove a value");
  impl_->Keep(nameId, std::nullopt, impl_->lastWrite);
}

const Status& EncipheredSettings::LastWriteStatus() const { return impl_->lastWrite; }

}  // namespace engine
