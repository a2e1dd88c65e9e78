#pragma once

#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemorySettings.h"

namespace engine {
class EncipheredSettings;
}

namespace game {

// The enciphered side of the player's stores: bools, integers and texts whose values cannot be
// read or changed on the device.
class SecureStore {
 public:
  virtual ~SecureStore() = default;
  virtual bool GetBool(std::string_view key, bool fallback) = 0;
  virtual int GetInt(std::string_view key, int fallback) = 0;
  virtual std::string GetText(std::string_view key, std::string_view fallback) = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  virtual bool Has(std::string_view key) = 0;
};

// Over the App's enciphered settings.
class EncipheredSecureStore final : public SecureStore {
 public:
  explicit EncipheredSecureStore(engine::EncipheredSettings& settings) : settings_(&settings) {}
  void Retarget(engine::EncipheredSettings& settings) { settings_ = &settings; }
  engine::EncipheredSettings* Target() const { return settings_; }

  bool GetBool(std::string_view key, bool fallback) override;
  int GetInt(std::string_view key, int fallback) override;
  std::string GetText(std::string_view key, std::string_view fallback) override;
  void SetBool(std::string_view key, bool value) override;
  void SetInt(std::string_view key, int value) override;
  void SetText(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) override;

 private:
  engine::EncipheredSettings* settings_;
};

// Kept in the process only: the twin for tests, and the place enciphered values go when the
// device offers no enciphered store, so they are never written to the plain settings instead.
class MemorySecureStore final : public SecureStore {
 public:
  bool GetBool(std::string_view key, bool fallback) override { return values_.GetInt(key, fallback ? 1 : 0) != 0; }
  int GetInt(std::string_view key, int fallback) override { return values_.GetInt(key, fallback); }
  std::string GetText(std::string_view key, std::string_view fallback) override {
    return values_.GetText(key, fallback);
  }
  void SetBool(std::string_view key, bool value) override { values_.SetInt(key, value ? 1 : 0); }
  void SetInt(std::string_view key, int value) override { values_.SetInt(key, value); }
  void SetText(std::string_view key, std::string_view value) override { values_.SetText(key, value); }
  bool Has(std::string_view key) override { return values_.Has(key); }

 private:
  engine::MemorySettings values_;
};

// Where the player data, its timers and the server record keep their values: the plain settings
// and the enciphered store. The default is the running App's pair; tests may install their own.
class PlayerStores {
 public:
  virtual ~PlayerStores() = default;
  virtual engine::KeyValueStore& Plain() = 0;
  virtual SecureStore& Secure() = 0;
  // Makes every write so far survive a power loss; both stores share one file when the App's.
  virtual void Flush() = 0;
  // The writes to either store between a begin and its commit reach the device together or
  // not at all (the App's two share one file, so one transaction of its plain store holds both).
  virtual void BeginTransaction() { Plain().BeginTransaction(); }
  virtual void CommitTransaction() { Plain().CommitTransaction(); }

  // The installed stores, else the running App's, else stores kept in the process only.
  static PlayerStores& Current();
  // nullptr goes back to the App's. The installed object must outlive its use.
  static void Install(PlayerStores* stores);
};

// The saves made while it lives are one transaction of the stores: a kill in between leaves the
// state before all of them. A clear's level progress and a purchase's goods with its pay
// information are each saved inside one.
class SaveTransaction {
 public:
  explicit SaveTransaction(PlayerStores& stores = PlayerStores::Current()) : stores_(stores) {
    stores_.BeginTransaction();
  }
  ~SaveTransaction() { stores_.CommitTransaction(); }
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;

 private:
  PlayerStores& stores_;
};

// A fixed pair, for tests and tools.
class FixedPlayerStores final : public PlayerStores {
 public:
  FixedPlayerStores(engine::KeyValueStore& plain, SecureStore& secure) : plain_(plain), secure_(secure) {}
  engine::KeyValueStore& Plain() override { return plain_; }
  SecureStore& Secure() override { return secure_; }
  void Flush() override { plain_.Flush(); }

 private:
  engine::KeyValueStore& plain_;
  SecureStore& secure_;
};

}  // namespace game
