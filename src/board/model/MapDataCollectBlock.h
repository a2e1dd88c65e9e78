#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/model/CollectBlockType.h"

namespace game {

// One collect goal of a level: the code as written in `collect_data` ("" when empty) and the
// number of items to collect.
class MapDataCollectBlock {
 public:
  std::string blockType;
  std::int32_t count = 0;

  MapDataCollectBlock() = default;
  MapDataCollectBlock(std::string code, std::int32_t count_) : blockType(std::move(code)), count(count_) {}

  // Null for an empty or unknown code.
  CollectBlockType GetCollectBlockType() const { return GetCollectBlockTypeFromString(blockType); }
  // "code:count", or "" for a goal without a code or with a count of 0.
  std::string GetJsonFormat() const;

  static CollectBlockType GetCollectBlockTypeFromString(std::string_view code);
  // The code shown for a goal kind; "N1" for every kind without one of its own.
  static std::string CollectBlockTypePrimitive(CollectBlockType kind);

  bool operator==(const MapDataCollectBlock&) const = default;
};

}  // namespace game
