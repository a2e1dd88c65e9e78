/*
 * Reads, checks and writes the manifest, and answers questions about the packs in it. Parse makes
 * one pass over the entries to check their fields and collect their names, then a second to check
 * the dependencies against those names, and stops at the first error. The lookups scan the entries
 * in manifest order, and the dependency walk is built on Find.
 */
#include "engine/pack/PackManifest.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/codec/Json.h"

namespace engine::pack {

namespace {

Error EntryError(std::size_t index, std::string_view what) {
  return Error{"pack manifest: packs[" + std::to_string(index) + "]: " + std::string(what)};
}

}  // namespace

// Valid names are used as folder names by the pack cache, so "/" and "\" are outside the allowed
// set, and a leading "." or a ".." in the middle is refused: "a.b" passes, "a..b" does not.
bool PackManifest::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Upper-case digits fail here, because hashes are compared as plain text with the lower-case
// output of Sha256Hex. Parse lowers them before it asks.
bool PackManifest::IsValidHash(std::string_view sha256) {
  return sha256.size() == 64 &&
         std::all_of(sha256.begin(), sha256.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Result<PackManifest> PackManifest::Parse(std::string_view text) {
  auto parsed = codec::ParseJson(text);
  if (!parsed) return Error{"pack manifest: " + parsed.ErrorText()};
  const Json& root = *parsed;
  if (!root.is_object()) return Error{"pack manifest: not a JSON object"};
  auto packs = root.find("packs");
  if (packs == root.end() || !packs->is_array()) return Error{"pack manifest: no \"packs\" array"};
  if (packs->size() > MAX_PACKS) return Error{"pack manifest: more than " + std::to_string(MAX_PACKS) + " packs"};

  PackManifest manifest;
  // Serves twice: a failed insert shows a duplicate name, and the second pass looks dependencies
  // up in it.
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < packs->size(); ++i) {
    const Json& e = (*packs)[i];
    if (!e.is_object()) return EntryError(i, "not an object");
    PackEntry entry;
    auto name = e.find("name");
    if (name == e.end() || !name->is_string()) return EntryError(i, "no \"name\" text");
    entry.name = name->get<std::string>();
    if (!IsValidName(entry.name)) return EntryError(i, "\"" + entry.name + "\" is not a valid pack name");
    if (!names.insert(entry.name).second) return EntryError(i, "\"" + entry.name + "\" is listed twice");
    auto hash = e.find("sha256");
    if (hash == e.end() || !hash->is_string()) return EntryError(i, "no \"sha256\" text");
    entry.sha256 = hash->get<std::string>();
    std::transform(entry.sha256.begin(), entry.sha256.end(), entry.sha256.begin(),
                   [](char c) { return (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!IsValidHash(entry.sha256)) return EntryError(i, "\"sha256\" is not 64 hex digits");
    if (auto deps = e.find("dependencies"); deps != e.end()) {
      if (!deps->is_array()) return EntryError(i, "\"dependencies\" is not an array");
      for (const Json& d : *deps) {
        if (!d.is_string()) return EntryError(i, "a dependency is not a text");
        entry.dependencies.push_back(d.get<std::string>());
      }
    }
    if (auto size = e.find("size"); size != e.end()) {
      if (!size->is_number_integer() || size->get<std::int64_t>() < 0) return EntryError(i, "\"size\" is not a count");
      entry.size = size->get<std::int64_t>();
    }
    manifest.entries_.push_back(std::move(entry));
  }
  // Runs once the names are complete, so a pack may depend on one listed after it. An entry's
  // index here is still its index in "packs", since the first pass skips none.
  for (std::size_t i = 0; i < manifest.entries_.size(); ++i) {
    for (const std::string& d : manifest.entries_[i].dependencies) {
      if (!names.contains(d)) return EntryError(i, "depends on \"" + d + "\", which is not listed");
    }
  }
  return manifest;
}

std::string PackManifest::ToText() const {
  Json packs = Json::array();
  for (const PackEntry& e : entries_) {
    Json j = Json::object();
    j["name"] = e.name;
    j["sha256"] = e.sha256;
    Json deps = Json::array();
    for (const auto& d : e.dependencies) deps.push_back(d);
    j["dependencies"] = std::move(deps);
    // An unknown size is left out rather than written as -1, which Parse would refuse.
    if (e.size >= 0) j["size"] = e.size;
    packs.push_back(std::move(j));
  }
  Json root = Json::object();
  root["packs"] = std::move(packs);
  return codec::DumpJson(root, 1);
}

// The pointer leads into entries_, so it must not outlive the manifest.
const PackEntry* PackManifest::Find(std::string_view name) const {
  for (const PackEntry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string PackManifest::GetHash(std::string_view name) const {
  const PackEntry* e = Find(name);
  return e ? e->sha256 : std::string();
}

// Walks depth first and adds a pack after its own dependencies. If a needs b and c, and b needs c,
// the walk goes a, b, c and the result is c, b. The recursion goes as deep as the longest chain of
// dependencies.
std::vector<std::string> PackManifest::GetAllDependencies(std::string_view name) const {
  std::vector<std::string> out;
  // Starting with the pack itself marked keeps it out of the result: for a needing b and b needing
  // a, the list is just b.
  std::set<std::string, std::less<>> visited{std::string(name)};
  std::function<void(const PackEntry&)> visit = [&](const PackEntry& entry) {
    for (const std::string& d : entry.dependencies) {
      // Marked before its own dependencies are visited, which is what stops a cycle.
      if (!visited.insert(d).second) continue;
      if (const PackEntry* dep = Find(d)) visit(*dep);
      out.push_back(d);
    }
  };
  if (const PackEntry* root = Find(name)) visit(*root);
  return out;
}

std::vector<std::string> PackManifest::GetAllPacks() const {
  std::vector<std::string> out;
  for (const PackEntry& e : entries_) out.push_back(e.name);
  return out;
}

std::vector<std::string> PackManifest::GetAllPacksWithVariant() const {
  std::vector<std::string> out;
  for (const PackEntry& e : entries_) {
    if (e.name.find('.') != std::string::npos) out.push_back(e.name);
  }
  return out;
}

}  // namespace engine::pack
