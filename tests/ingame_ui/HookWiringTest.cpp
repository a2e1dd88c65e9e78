/*
 * Compares what InstallGameServices sets in the hook stores with what the hook headers declare.
 * The headers are read as text from the source tree, giving each std::function entry and the name
 * its comment says it waits for. A listed entry passes when it is set and unmarked, or unset and
 * marked with a name that no header under src holds yet. The second test follows one installed
 * path, from MapData to the level table. Both tests end by clearing hook stores, so that what they
 * installed does not stay for later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "data/player/PlayerDataHooks.h"
#include "data/server/IRVManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "ingame_ui/GameServices.h"
#include "pieces/common/LevelLink.h"
#include "play/PlayHooks.h"
#include "play/VerdictHooks.h"
#include "ui/framework/PopupTemplates.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
  // When the variable is unset, paths are taken from the working directory, so the test must then
  // run from the source root.
  const char* s = std::getenv("CHIPFALL_SOURCE_DIR");
  return s ? fs::path(s) : fs::path(".");
}

std::string ReadText(const fs::path& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entries a hook header declares, each with the name its "Waiting for" mark gives (empty
// when unmarked). A mark belongs to the entry whose comment or line holds it.
std::map<std::string, std::string> DeclaredEntries(const fs::path& header) {
  std::map<std::string, std::string> entries;
  std::ifstream in(header);
  const std::regex comment(R"(^\s*//\s?(.*)$)");
  const std::regex trailing(R"(;\s*//\s?(.*)$)");
  const std::regex name(R"((\w+);)");
  const std::regex waiting(R"(Waiting\s+for\s+([A-Za-z_][A-Za-z_0-9:]*))");
  std::string notes;
  std::string declaration;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (declaration.empty() && std::regex_match(line, m, comment)) {
      // Comment lines are joined with a space, so a mark broken after "Waiting for" still matches
      // across the two lines.
      notes += " " + m[1].str();
      continue;
    }
    // Any other line, a blank one included, drops the gathered notes, so a mark reaches only the
    // declaration directly below it.
    if (declaration.empty() && line.find("std::function<") == std::string::npos) {
      notes.clear();
      continue;
    }
    declaration += line;
    // A declaration may run over several lines; they are gathered until one holds a semicolon.
    if (line.find(';') == std::string::npos) continue;
    if (std::regex_search(line, m, trailing)) notes += " " + m[1].str();
    // The search stops at the first "//", as a comment may also hold a word before a semicolon.
    // The result needs a variable of its own because the regex iterators point into it.
    const std::string beforeComment = declaration.substr(0, declaration.find("//"));
    std::string found;
    for (std::sregex_iterator it(beforeComment.begin(), beforeComment.end(), name), end; it != end; ++it) {
      found = (*it)[1].str();
    }
    std::smatch mark;
    entries[found] = std::regex_search(notes, mark, waiting) ? mark[1].str() : "";
    notes.clear();
    declaration.clear();
  }
  return entries;
}

// Whether the code a mark waits for exists: a class (a header of its name, or its declaration)
// or, for "Class::Member", that member in the class's header.
bool Exists(const std::string& target) {
  const fs::path src = SourceRoot() / "src";
  const auto colons = target.find("::");
  const std::string cls = target.substr(0, colons);
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = ReadText(entry.path());
    // The space after the name keeps "class Chip " from matching a longer class name or a forward
    // declaration such as "class Chip;".
    const bool declares = entry.path().stem() == cls || text.find("class " + cls + " ") != std::string::npos ||
                          text.find("struct " + cls + " ") != std::string::npos;
    if (!declares) continue;
    if (colons == std::string::npos) return true;
    // The member is found by plain text, its name followed by "(". If this header lacks it, the
    // search goes on to the next one.
    if (text.find(target.substr(colons + 2) + "(") != std::string::npos) return true;
  }
  return false;
}

struct Table {
  const char* header;
  std::vector<std::pair<std::string_view, bool>> entries;
};

TEST(HookWiring, TheInstallationSetsEveryEntryThatIsNotWaitingForMissingCode) {
  engine::Runtime rt;
  InstallGameServices();
  EXPECT_TRUE(PopupTemplates::HasKindTemplate(PopupType::PopupGameStart)) << "the start popup has its own layout";
  EXPECT_TRUE(PopupTemplates::HasKindTemplate(PopupType::PopupGameMessageStart)) << "the start banner has its own";
  // Entries() must be read after the installation, because each pair carries a copy of whether the
  // hook was set at that moment.
  const Table tables[] = {
      {"play/PlayHooks.h", PlayHooks::Get().Entries()},
      {"play/VerdictHooks.h", VerdictHooks::Get().Entries()},
      {"pieces/common/LevelLink.h", LevelLink::Get().Entries()},
      {"board/model/MapDataHooks.h", MapDataHooks::Get().Entries()},
      {"data/player/PlayerDataHooks.h", PlayerDataHooks::Get().Entries()},
      {"data/server/ServerDataHooks.h", ServerDataHooks::Get().Entries()},
      {"data/server/IRVManager.h", IRVManager::Store().Entries()},
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.header);
    const std::map<std::string, std::string> declared = DeclaredEntries(SourceRoot() / "src" / table.header);
    ASSERT_FALSE(declared.empty()) << "the header is read";
    std::vector<std::string> listed;
    for (const auto& [name, set] : table.entries) {
      listed.emplace_back(name);
      const auto it = declared.find(std::string(name));
      // This has to be fatal, because the iterator is dereferenced on the next line.
      ASSERT_NE(it, declared.end()) << name << " is listed but not declared";
      const std::string& waitingFor = it->second;
      if (set) {
        EXPECT_TRUE(waitingFor.empty()) << name << " is set but still marked as waiting for " << waitingFor;
      } else if (waitingFor.empty()) {
        ADD_FAILURE() << name << " is left unset by the installation";
      } else {
        EXPECT_FALSE(Exists(waitingFor)) << name << " waits for " << waitingFor << ", which exists now: wire it";
      }
    }
    // Each listed name was found among the declared ones, so equal counts mean that no declared
    // entry is left out, provided no name is listed twice.
    EXPECT_EQ(listed.size(), declared.size()) << "every declared entry is listed";
  }
  PlayHooks::Get().Clear();
  VerdictHooks::Get().Clear();
  PlayerDataHooks::Get().Clear();
  ServerDataHooks::Get().Clear();
  MapDataHooks::Get().Clear();
  IRVManager::Store().Clear();
}

TEST(HookWiring, AnEmptyLevelStoreReadsTheCachedLevelTableThroughTheInstallation) {
  engine::Runtime rt;
  InstallGameServices();
  // Emptied first, so that levels left by another test cannot satisfy the checks below.
  MapData::ClearStores();
  PacketGameMapData map;
  map.gid = 1;
  map.mid = 1;
  map.board_data = "N1";
  MapData::ReceiveServerMapData({map});
  EXPECT_FALSE(MapData::dicServerGameData.empty()) << "the built-in level table was read into the store";
  EXPECT_EQ(MapData::dicArrayServerMapData.count(1), 1u);
  MapData::ClearStores();
  PlayHooks::Get().Clear();
  VerdictHooks::Get().Clear();
  PlayerDataHooks::Get().Clear();
  ServerDataHooks::Get().Clear();
  MapDataHooks::Get().Clear();
}

}  // namespace
}  // namespace game
