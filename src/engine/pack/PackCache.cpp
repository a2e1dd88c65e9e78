/*
 * Keeps pack files on disk under paths that contain their hash, and checks the bytes against that
 * hash both on the way in and on the way out. Name and hash are validated before a path is built
 * from them. Store writes the new version first and clears out the others afterwards. Read deletes
 * a file that fails its check, so that a later Has reports it missing and it can be fetched again.
 */
#include "engine/pack/PackCache.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/codec/Crypto.h"
#include "engine/pack/PackManifest.h"

namespace engine::pack {

std::string Sha256Hex(codec::ByteView bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  const codec::Bytes digest = codec::Sha256(bytes);
  std::string out;
  out.reserve(digest.size() * 2);
  for (std::uint8_t b : digest) {
    // High half first: 0xAF gives "af".
    out += DIGITS[b >> 4];
    out += DIGITS[b & 0xF];
  }
  return out;
}

PackCache::PackCache(DataFolder folder, std::string folderName)
    : folder_(std::move(folder)), folderName_(std::move(folderName)) {}

// Joins the parts unchecked, so callers validate name and hash first: a "/" or ".." in them would
// change where the path leads.
std::string PackCache::RelativePath(std::string_view name, std::string_view sha256) const {
  return folderName_ + "/" + std::string(name) + "/" + std::string(sha256) + ".pack";
}

// Looks for the file without hashing it, so true does not promise that Read will succeed.
bool PackCache::Has(std::string_view name, std::string_view sha256) const {
  if (!PackManifest::IsValidName(name) || !PackManifest::IsValidHash(sha256)) return false;
  auto path = folder_.Resolve(RelativePath(name, sha256));
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

Result<codec::Bytes> PackCache::Read(std::string_view name, std::string_view sha256) const {
  if (!PackManifest::IsValidName(name) || !PackManifest::IsValidHash(sha256)) {
    return Error{"pack cache: bad name or hash for \"" + std::string(name) + "\""};
  }
  const std::string rel = RelativePath(name, sha256);
  auto text = folder_.ReadFile(rel);
  if (!text) return Error{"pack cache: \"" + std::string(name) + "\" is not cached at that version"};
  codec::Bytes bytes(text->begin(), text->end());
  if (Sha256Hex(bytes) != sha256) {
    if (auto path = folder_.Resolve(rel)) {
      std::error_code ec;
      std::filesystem::remove(*path, ec);
    }
    return Error{"pack cache: the cached \"" + std::string(name) + "\" does not match its hash and was removed"};
  }
  return bytes;
}

Status PackCache::Store(std::string_view name, std::string_view sha256, codec::ByteView bytes) const {
  if (!PackManifest::IsValidName(name) || !PackManifest::IsValidHash(sha256)) {
    return Error{"pack cache: bad name or hash for \"" + std::string(name) + "\""};
  }
  if (Sha256Hex(bytes) != sha256) {
    return Error{"pack \"" + std::string(name) + "\" does not match its manifest hash"};
  }
  const std::string rel = RelativePath(name, sha256);
  // A failed write returns here, before the older versions are touched.
  if (Status st = folder_.WriteFileAtomic(rel, codec::AsString(bytes)); !st) return st;
  if (auto dir = folder_.Resolve(folderName_ + "/" + std::string(name))) {
    std::error_code ec;
    const std::string keep = std::string(sha256) + ".pack";
    // Listed first and removed after, without the throwing forms of the directory walk.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename() != keep) stale.push_back(it->path());
    }
    // Failures are ignored: a leftover version lies under another hash, so it cannot be found in
    // place of this one.
    for (const auto& path : stale) std::filesystem::remove(path, ec);
  }
  return Status::Success();
}

Result<std::string> PackCache::ReadFile(std::string_view fileName) const { return folder_.ReadFile(fileName); }

Status PackCache::WriteFile(std::string_view fileName, std::string_view bytes) const {
  return folder_.WriteFileAtomic(fileName, bytes);
}

}  // namespace engine::pack
