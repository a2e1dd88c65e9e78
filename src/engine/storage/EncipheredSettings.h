#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/storage/SqliteSettings.h"

namespace engine {

// Tamper-evident settings (coins, purchases) in their own table of the settings file, over the
// same connection. Each value is AES-256-CBC enciphered and authenticated with HMAC-SHA256
// (encrypt-then-MAC); names are stored as HMACs, so neither names nor values can be read from the
// file. Anything that fails to authenticate or decode reads as absent.
// Must not outlive the SqliteSettings it was opened on.
class EncipheredSettings {
 public:
  // Plain setting holding this install's random salt (Base64); created on first open.
  static constexpr std::string_view SALT_KEY = "__engine_salt";

  // keyText is the secret from configuration (a setting, with the default the caller ships); it
  // is mixed with the install salt, so a value copied from another install's file reads as absent.
  static Result<std::unique_ptr<EncipheredSettings>> Open(SqliteSettings& settings, std::string_view keyText);

  ~EncipheredSettings();
  EncipheredSettings(const EncipheredSettings&) = delete;
  EncipheredSettings& operator=(const EncipheredSettings&) = delete;

  // A value stored as another kind reads as the fallback.
  bool GetBool(std::string_view name, bool fallback = false);
  int GetInt(std::string_view name, int fallback = 0);
  std::string GetText(std::string_view name, std::string_view fallback = {});
  void SetBool(std::string_view name, bool value);
  void SetInt(std::string_view name, int value);
  void SetText(std::string_view name, std::string_view value);
  // True only for a value that authenticates and decodes.
  bool Has(std::string_view name);
  void Remove(std::string_view name);

  // The outcome of the latest Set… or Remove; its message never contains a name or a value.
  const Status& LastWriteStatus() const;

 private:
  struct Impl;
  explicit EncipheredSettings(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
