#pragma once

#include <string>
#include <string_view>

#include "engine/codec/Bytes.h"
#include "engine/core/Result.h"
#include "engine/storage/DataFolder.h"

namespace engine::pack {

// The SHA-256 of the bytes as 64 lower-case hex digits.
std::string Sha256Hex(codec::ByteView bytes);

// Downloaded packs in the data folder, one file per pack and version:
// <folder>/<pack name>/<sha256>.pack. Only a file whose bytes hash to the version asked for is
// ever handed out, so a damaged or altered file is never loaded: it is removed instead.
class PackCache {
 public:
  static constexpr std::string_view DEFAULT_FOLDER = "packs";

  explicit PackCache(DataFolder folder, std::string folderName = std::string(DEFAULT_FOLDER));

  bool Has(std::string_view name, std::string_view sha256) const;
  // The cached bytes of that version, checked against the hash; an error when there is no such
  // file or its bytes do not match (the file is then deleted).
  Result<codec::Bytes> Read(std::string_view name, std::string_view sha256) const;
  // Refuses bytes that do not hash to `sha256`. On success the other versions of the pack are
  // removed, so the cache keeps one copy per pack.
  Status Store(std::string_view name, std::string_view sha256, codec::ByteView bytes) const;

  // A file of the data folder, for small records such as the manifest copy.
  Result<std::string> ReadFile(std::string_view fileName) const;
  Status WriteFile(std::string_view fileName, std::string_view bytes) const;

  const DataFolder& Folder() const { return folder_; }

 private:
  std::string RelativePath(std::string_view name, std::string_view sha256) const;

  DataFolder folder_;
  std::string folderName_;
};

}  // namespace engine::pack
