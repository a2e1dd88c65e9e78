#include "data/player/PlayerStores.h"

#include <cstdint>
#include <memory>

#include "engine/app/App.h"
#include "engine/storage/EncipheredSettings.h"

namespace game {

bool EncipheredSecureStore::GetBool(std::string_view key, bool fallback) { return settings_->GetBool(key, fallback); }
int EncipheredSecureStore::GetInt(std::string_view key, int fallback) { return settings_->GetInt(key, fallback); }
std::string EncipheredSecureStore::GetText(std::string_view key, std::string_view fallback) {
  return settings_->GetText(key, fallback);
}
void EncipheredSecureStore::SetBool(std::string_view key, bool value) { settings_->SetBool(key, value); }
void EncipheredSecureStore::SetInt(std::string_view key, int value) { settings_->SetInt(key, value); }
void EncipheredSecureStore::SetText(std::string_view key, std::string_view value) { settings_->SetText(key, value); }
bool EncipheredSecureStore::Has(std::string_view key) { return settings_->Has(key); }

namespace {

// The App's pair, looked up on every use: tests make and drop Apps, and a store must never be
// reached through an App that is gone.
class AppPlayerStores final : public PlayerStores {
 public:
  engine::KeyValueStore& Plain() override {
    engine::App* app = engine::App::Current();
    return app != nullptr ? app->Settings() : processPlain_;
  }
  SecureStore& Secure() override {
    engine::App* app = engine::App::Current();
    engine::EncipheredSettings* secure = app != nullptr ? app->Secure() : nullptr;
    if (secure == nullptr) {
      // An App that keeps its settings in memory gets enciphered values that go with it. Apps
      // are told apart by serial: a new one often stands where the last one stood, and its
      // player must not start with the last one's streaks.
      const std::uint64_t owner = app != nullptr ? app->Serial() : 0;
      if (owner != memoryOwner_) {
        processSecure_ = MemorySecureStore{};
        memoryOwner_ = owner;
      }
      return processSecure_;
    }
    if (!enciphered_) {
      enciphered_ = std::make_unique<EncipheredSecureStore>(*secure);
    } else if (enciphered_->Target() != secure) {
      enciphered_->Retarget(*secure);
    }
    return *enciphered_;
  }
  void Flush() override { Plain().Flush(); }

 private:
  engine::MemorySettings processPlain_;
  MemorySecureStore processSecure_;
  std::unique_ptr<EncipheredSecureStore> enciphered_;
  std::uint64_t memoryOwner_ = 0;
};

PlayerStores* g_installed = nullptr;

}  // namespace

PlayerStores& PlayerStores::Current() {
  if (g_installed != nullptr) return *g_installed;
  static AppPlayerStores appStores;
  return appStores;
}

void PlayerStores::Install(PlayerStores* stores) { g_installed = stores; }

}  // namespace game
