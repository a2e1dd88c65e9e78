#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"

namespace engine {

// The folder where the game keeps its settings and downloaded files. Names handed to it may come
// from server data, so every name must stay inside the folder.
class DataFolder {
 public:
  static constexpr std::string_view APP_NAME = "chipfall";

  // overridePath (from --data-dir), else $XDG_DATA_HOME/chipfall, else $HOME/.local/share/chipfall.
  // Relative or empty environment values are ignored, as the XDG rules ask. Pure, for tests.
  static Result<std::filesystem::path> Locate(const std::filesystem::path& overridePath, std::string_view xdgDataHome,
                                              std::string_view home);

  // Locates the folder from the environment and creates it.
  static Result<DataFolder> Open(const std::filesystem::path& overridePath = {});
  // Uses (and creates) exactly this folder.
  static Result<DataFolder> At(const std::filesystem::path& root);

  const std::filesystem::path& Root() const { return root_; }

  // The absolute path of a file inside the folder. Relative names are taken from the folder;
  // any ".." part, an absolute path outside the folder, or the folder itself is refused.
  Result<std::filesystem::path> Resolve(const std::filesystem::path& name) const;

  // Replaces the file whole or not at all: a temporary file in the same folder is written and
  // synced, then renamed over the target, then the folder is synced. On failure the old file
  // stays as it was and the temporary file is removed. Missing parent folders are created.
  Status WriteFileAtomic(const std::filesystem::path& name, std::string_view bytes) const;
  Result<std::string> ReadFile(const std::filesystem::path& name) const;

 private:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path root_;
};

// For a file named from outside (a command-line flag): an error unless `path` is a regular file
// or names nothing yet. A write renames a new file over the name, which would replace whatever
// stands there: a device node, a link, a fifo.
Status CheckOutputFile(const std::filesystem::path& path);
// The same for a folder to write files into: a folder, or nothing yet.
Status CheckOutputFolder(const std::filesystem::path& path);

// Makes the renames and creations in `folder` survive a power loss.
Status SyncFolder(const std::filesystem::path& folder);

// DataFolder::WriteFileAtomic at any path (missing parent folders are created), refusing a
// target that CheckOutputFile refuses.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
