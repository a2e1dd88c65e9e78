#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzScratch.h"
#include "engine/core/Log.h"
#include "engine/storage/EncipheredSettings.h"
#include "engine/storage/SqliteSettings.h"

namespace {

struct Stores {
  std::filesystem::path path;
  std::unique_ptr<engine::SqliteSettings> plain;
  std::unique_ptr<engine::EncipheredSettings> secure;
  sqlite3* raw = nullptr;  // a second connection, to put any bytes where a stored value goes
};

Stores& Open() {
  static Stores stores = [] {
    Stores s;
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    const std::filesystem::path dir = FuzzScratch("fuzz-secure");
    std::error_code ec;
    s.path = dir / "settings.db";
    std::filesystem::remove(s.path, ec);
    auto plain = engine::SqliteSettings::Open(s.path);
    if (!plain) std::abort();
    s.plain = std::move(*plain);
    auto secure = engine::EncipheredSettings::Open(*s.plain, "fuzz key");
    if (!secure) std::abort();
    s.secure = std::move(*secure);
    if (sqlite3_open(s.path.c_str(), &s.raw) != SQLITE_OK) std::abort();
    return s;
  }();
  return stores;
}

}  // namespace

// Enciphered settings values as read back from the file: any bytes stored as a value read as a
// value or as absent, never a crash. The first byte picks the form: 0 the bytes as the whole
// stored record (IV, cipher text, MAC); otherwise the rest is sealed as a text value and read
// back as every kind, so the decoding behind the MAC is reached too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Stores& s = Open();
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 0) {
    s.secure->SetText("value", "seed");
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(s.raw, "UPDATE secure SET value = ?1", -1, &update, nullptr) != SQLITE_OK) std::abort();
    sqlite3_bind_blob(update, 1, rest.data(), static_cast<int>(rest.size()), SQLITE_STATIC);
    (void)sqlite3_step(update);
    sqlite3_finalize(update);
  } else {
    s.secure->SetText("value", rest);
    if (s.secure->GetText("value", "<none>") != rest) std::abort();
  }
  (void)s.secure->GetText("value", "");
  (void)s.secure->GetInt("value", 0);
  (void)s.secure->GetBool("value", false);
  (void)s.secure->Has("value");
  return 0;
}
