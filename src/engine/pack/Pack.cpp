/*
 * Turns packs into JSON text with Base64 assets and back. Parse takes the whole file or nothing:
 * the first bad asset ends it with an error, so no half-filled Pack comes out. Write makes text
 * that Parse can read back, and the lookups work on the decoded bytes, held in a map sorted by
 * name.
 */
#include "engine/pack/Pack.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"

namespace engine::pack {

Result<Pack> Pack::Parse(codec::ByteView bytes) {
  auto parsed = codec::ParseJson(codec::AsString(bytes));
  if (!parsed) return Error{"pack: " + parsed.ErrorText()};
  if (!parsed->is_object()) return Error{"pack: not a JSON object"};
  auto assets = parsed->find("assets");
  if (assets == parsed->end() || !assets->is_object()) return Error{"pack: no \"assets\" object"};
  Pack pack;
  for (const auto& [name, value] : assets->items()) {
    if (!value.is_string()) return Error{"pack: asset \"" + name + "\" is not Base64 text"};
    auto decoded = codec::Base64Decode(value.get_ref<const std::string&>());
    if (!decoded) return Error{"pack: asset \"" + name + "\" is not valid Base64"};
    pack.assets_[name] = std::move(*decoded);
  }
  return pack;
}

std::string Pack::Write(const std::map<std::string, codec::Bytes, std::less<>>& assets) {
  Json list = Json::object();
  for (const auto& [name, data] : assets) list[name] = codec::Base64Encode(data);
  Json root = Json::object();
  root["assets"] = std::move(list);
  return codec::DumpJson(root);
}

// The pointer leads into the pack's own map, so it must not outlive the Pack.
const codec::Bytes* Pack::Asset(std::string_view asset) const {
  auto it = assets_.find(asset);
  return it == assets_.end() ? nullptr : &it->second;
}

std::vector<std::string> Pack::AssetNames() const {
  std::vector<std::string> out;
  for (const auto& [name, data] : assets_) out.push_back(name);
  return out;
}

}  // namespace engine::pack
