/*
 * Enforces the include structure of the source tree by reading the sources as text. One pass over
 * src/ collects each include line with its file and line number, and both tests walk that list.
 * The first confines platform and library headers to certain engine files; the second gives each
 * folder a rank and rejects an include that points upward. CHIPFALL_SOURCE_DIR says where the tree
 * is, with the working folder as the fallback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
  const char* s = std::getenv("CHIPFALL_SOURCE_DIR");
  return s ? fs::path(s) : fs::path(".");
}

struct Include {
  fs::path file;  // relative to src/
  std::string target;
  int line;
};

std::vector<Include> AllIncludes() {
  std::vector<Include> out;
  // Matches both quoted and angle-bracket includes and captures the target. The hash must come
  // first on its line apart from blanks, so an include behind // is skipped, while one disabled by
  // #if still counts.
  static const std::regex inc(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  fs::path src = SourceRoot() / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, inc)) out.push_back({fs::relative(entry.path(), src), m[1].str(), n});
    }
  }
  return out;
}

// The path must not be empty, since its first part is read unchecked.
std::string Top(const fs::path& p) { return p.begin()->string(); }

std::string Where(const Include& i) { return i.file.string() + ":" + std::to_string(i.line) + " includes " + i.target; }

TEST(IncludeRules, PlatformHeadersOnlyInEngineBackendFiles) {
  ASSERT_TRUE(fs::exists(SourceRoot() / "src")) << "set CHIPFALL_SOURCE_DIR";
  for (const auto& i : AllIncludes()) {
    bool sdl = i.target.rfind("SDL", 0) == 0;
    bool curl = i.target.rfind("curl/", 0) == 0;
    bool sqlite = i.target == "sqlite3.h";
    bool openssl = i.target.rfind("openssl/", 0) == 0;
    if (!(sdl || curl || sqlite || openssl)) continue;
    ASSERT_EQ(Top(i.file), "engine") << Where(i);
    // The second path part: engine/net/Http.cpp gives "net". The assertion above ensures that the
    // path starts with engine, so a second part exists.
    std::string module = (++i.file.begin())->string();
    std::string name = i.file.filename().string();
    if (sdl) {
      EXPECT_TRUE(name.rfind("sdl", 0) == 0 || name.rfind("Sdl", 0) == 0) << Where(i);
    } else {
      // These libraries may appear in .cpp files but not in headers, which keeps their types out
      // of whatever includes those headers.
      EXPECT_EQ(i.file.extension(), ".cpp") << Where(i);
      std::string wanted = curl ? "net" : sqlite ? "storage" : "";
      if (openssl) {
        EXPECT_TRUE(module == "codec" || module == "storage" || module == "net") << Where(i);
      } else {
        EXPECT_EQ(module, wanted) << Where(i);
      }
    }
  }
}

// The layer of a path under src/ (or of an include target): its top folder, except that the
// board's level model sits below the live board.
std::string LayerOf(const std::string& path) {
  // For example "board/model/Grid.h" gives "board/model", "board/Board.h" gives "board/live", and
  // "vector", having no slash, gives an empty layer.
  auto slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string top = path.substr(0, slash);
  if (top == "board") return path.rfind("board/model/", 0) == 0 ? "board/model" : "board/live";
  return top;
}

TEST(IncludeRules, LayersOnlyPointDown) {
  // A folder may include its own level and below, never above. The live board, the pieces and
  // the level controller call each other, so they share one level.
  const std::map<std::string, int> rank = {
      {"engine", 0},   {"data", 1},     {"board/model", 2}, {"board/live", 3}, {"pieces", 3},
      {"play", 3},     {"ui", 5},       {"services", 5},    {"economy", 5},    {"ingame_ui", 5},
      {"editor", 5},   {"app", 6}};
  for (const auto& i : AllIncludes()) {
    auto from = rank.find(LayerOf(i.file.generic_string()));
    // A new top folder fails here until it is given a rank in the table, and so does a source file
    // lying directly in src/.
    ASSERT_NE(from, rank.end()) << "unknown top folder of " << i.file;
    auto to = rank.find(LayerOf(i.target));
    if (to == rank.end()) continue;  // a system or library header
    if (from->first == "engine") {
      EXPECT_EQ(to->first, "engine") << "engine code never includes game code: " << Where(i);
    } else {
      EXPECT_LE(to->second, from->second) << Where(i);
    }
  }
}

}  // namespace
