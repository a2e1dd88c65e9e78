#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Read-only resources (tables, texts, config) by path relative to the content folder. Names can
// come from server data, so a path that is absolute or climbs out with ".." is refused with a
// warning and reads as missing.
class Content {
 public:
  // The folder every path is relative to. An empty path restores the default: $CHIPFALL_CONTENT_DIR
  // when set, else "content" in the working folder. Changing the root drops the cache.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  // Changes whenever Root() may have changed (SetRoot, or a new $CHIPFALL_CONTENT_DIR under the
  // default root), so a cache keyed by the root can check it without building the path.
  static std::uint64_t RootStamp();

  // Where a game looks for its content folder, in order: $CHIPFALL_CONTENT_DIR when set,
  // "content" beside the executable, "content" one level up (the build tree and an installed
  // layout: bin/ beside content/), then `sourceTree` (the folder compiled in; empty for none).
  // The working folder is never asked, so an unrelated "content" there is not taken.
  static std::vector<std::filesystem::path> RootCandidates(const std::filesystem::path& sourceTree);
  // The first candidate that holds `requiredFile` (relative; empty: any existing folder). An
  // $CHIPFALL_CONTENT_DIR that does not is reported and passed over. With none, an error naming
  // what was looked for and every folder tried.
  static Result<std::filesystem::path> FindRoot(const std::vector<std::filesystem::path>& candidates,
                                                std::string_view requiredFile);

  // The file's text, "" when it is missing (the game's rule) or refused. A leading UTF-8 byte order
  // mark is dropped, since table parsers would read it as part of the first cell. Cached.
  static std::string LoadText(std::string_view relPath);
  // The raw bytes, empty when missing or refused. Not cached.
  static std::vector<std::uint8_t> LoadBytes(std::string_view relPath);
  // Up to `count` bytes from `offset` (fewer at the end, none past it) and the file's size, for
  // formats whose facts sit in a header or trailer. Size 0 and no bytes when missing, refused or
  // unreadable. Not cached.
  struct ByteRange {
    std::vector<std::uint8_t> bytes;
    std::uint64_t fileSize = 0;
  };
  static ByteRange LoadRange(std::string_view relPath, std::uint64_t offset, std::size_t count);
  static bool Exists(std::string_view relPath);
  // Exists and LoadBytes in one look at the file: false when it is missing or refused; true when it
  // exists, with its bytes (none when it cannot be read).
  static bool LoadBytesIfExists(std::string_view relPath, std::vector<std::uint8_t>& bytes);
  // Files directly inside `dir` ("" for the root) whose name ends in `extension` ("txt" or ".txt";
  // empty for all), as sorted paths relative to the root, ready for LoadText.
  static std::vector<std::string> List(std::string_view dir, std::string_view extension = {});

  // Forgets cached texts (SceneLoader::ReleaseUnused); the next load reads the file again.
  static void ReleaseCache();
  static int CachedCount();

  // True when `relPath` names something inside the root: relative, no "..", no backslash, no NUL.
  static bool IsSafePath(std::string_view relPath);
};

}  // namespace engine
