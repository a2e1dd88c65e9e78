/*
 * Turns table text into Base64 ciphertext and back under one compile-time key. Encrypting reports
 * a failure as "", while decrypting returns a result around an optional, so a caller checks the
 * result first and the optional second.
 */
#include "data/server/DataEncryption.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Bytes.h"
#include "engine/codec/Crypto.h"

#ifndef CHIPFALL_TABLE_CACHE_KEY
#error "CHIPFALL_TABLE_CACHE_KEY comes from the build configuration"
#endif

namespace game {

namespace {
constexpr std::string_view KEY = CHIPFALL_TABLE_CACHE_KEY;
static_assert(KEY.size() == 32, "the table cache key is 32 ASCII characters (AES-256)");
}  // namespace

std::string_view DataEncryption::Key() { return KEY; }

std::string DataEncryption::EncryptString(std::string_view text) {
  auto cipher = engine::codec::AesEcbEncrypt(engine::codec::AsBytes(KEY), engine::codec::AsBytes(text));
  return cipher ? engine::codec::Base64Encode(*cipher) : std::string();
}

engine::Result<std::optional<std::string>> DataEncryption::DecryptString(std::string_view text) {
  // Only a text that was never encrypted is empty: padding makes even "" one 16-byte block, which
  // is 24 Base64 characters.
  if (text.empty()) return std::optional<std::string>(std::string());
  if (text.size() % 4 != 0) return std::optional<std::string>();
  auto bytes = engine::codec::Base64Decode(text);
  if (!bytes) return engine::Error{"cache text is not Base64"};
  auto plain = engine::codec::AesEcbDecrypt(engine::codec::AsBytes(KEY), *bytes);
  if (!plain) return engine::Error{"cache text does not decipher"};
  return std::optional<std::string>(engine::codec::AsString(*plain));
}

}  // namespace game
