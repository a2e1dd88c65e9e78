#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Bytes.h"
#include "engine/core/Result.h"

namespace engine::pack {

// A loaded pack: its assets by name. The file form is one JSON object whose "assets" member maps
// each asset name to its bytes in standard Base64:
//   {"assets": {"Episode2/Background": "<base64>", "Episode2/Title.txt": "<base64>"}}
class Pack {
 public:
  static Result<Pack> Parse(codec::ByteView bytes);
  // The file form of these assets (for tools and tests).
  static std::string Write(const std::map<std::string, codec::Bytes, std::less<>>& assets);

  bool Has(std::string_view asset) const { return assets_.find(asset) != assets_.end(); }
  // nullptr for an asset the pack does not hold.
  const codec::Bytes* Asset(std::string_view asset) const;
  std::vector<std::string> AssetNames() const;

 private:
  std::map<std::string, codec::Bytes, std::less<>> assets_;
};

}  // namespace engine::pack
