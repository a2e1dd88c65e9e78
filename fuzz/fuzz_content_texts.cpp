#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/content/LangSheet.h"
#include "data/content/StringDataTable.h"
#include "data/server/GlobalSetting.h"

// The shipped text formats read from outside: the configuration file, a localisation sheet and
// an XML string table. Bad input is an error, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)game::ConfigJson::Parse(text);
  if (auto sheet = game::AgeGate::Parse(text)) (void)sheet->ToJson();
  game::StringDataTable table;
  (void)table.LoadXML(text, game::StringDataTable::LanguageCode::kr);
  return 0;
}
