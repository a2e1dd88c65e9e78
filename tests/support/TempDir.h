#pragma once

#include <filesystem>
#include <string>

namespace test {

// A fresh folder under the system temp folder, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Folder for files a test leaves for a person to look at (screenshots, reports).
std::filesystem::path ArtifactDir();

}  // namespace test
