#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/model/LevelDump.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"

// Level tables as a server or a designer's file would bring them: any bytes must parse or fail,
// and whatever parses must install and check (every level built for play) without a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto tables = game::ParseLevelTables(input, "fuzz");
  if (!tables) return 0;
  game::InstallLevelTables(*tables);
  for (const auto& check : game::CheckStoredLevels()) {
    if (check.ok) {
      if (auto level = game::MapData::LoadForPlay(check.gid)) (void)game::DumpLevel(*level);
    }
  }
  return 0;
}
