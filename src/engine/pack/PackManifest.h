#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine::pack {

// One downloadable pack as its manifest lists it.
struct PackEntry {
  std::string name;
  // 64 lower-case hex digits: the SHA-256 of the pack file. It is also the pack's version: a
  // cached copy is used only when it has exactly this hash.
  std::string sha256;
  // The packs this one needs, as written; GetAllDependencies gives the full closure.
  std::vector<std::string> dependencies;
  // Bytes of the pack file, or -1 when the manifest does not say.
  std::int64_t size = -1;
};

// The list of packs a content server offers. Its text form is one JSON object:
//   {"packs": [{"name": "episode_1", "sha256": "<64 hex>", "dependencies": ["common"], "size": 1234}]}
// Names are file names of their own (letters, digits, ".", "_", "-"; no leading "."), unique
// within the manifest; every dependency names a listed pack. A name with a "." is a variant of
// the base name before it ("episode_1.hd").
class PackManifest {
 public:
  static constexpr std::size_t MAX_PACKS = 4096;
  static constexpr std::size_t MAX_NAME_LENGTH = 128;

  // A malformed manifest is an error that names the entry and what is wrong with it.
  static Result<PackManifest> Parse(std::string_view text);
  std::string ToText() const;

  static bool IsValidName(std::string_view name);
  static bool IsValidHash(std::string_view sha256);

  const std::vector<PackEntry>& Entries() const { return entries_; }
  const PackEntry* Find(std::string_view name) const;
  // "" for a pack the manifest does not list.
  std::string GetHash(std::string_view name) const;
  // Every pack `name` needs, directly or through others, each once, dependencies before the packs
  // that need them, in the order the manifest writes them. A cycle is cut where it closes, so a
  // broken manifest cannot make the walk endless; the pack itself is never in the list.
  std::vector<std::string> GetAllDependencies(std::string_view name) const;
  std::vector<std::string> GetAllPacks() const;
  // The names that carry a variant (a "." in the name).
  std::vector<std::string> GetAllPacksWithVariant() const;

 private:
  std::vector<PackEntry> entries_;
};

}  // namespace engine::pack
