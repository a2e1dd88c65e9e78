#pragma once

#include <cstdint>

#include "board/model/IBlockType.h"
#include "data/util/DictEnumKeyGenericVal.h"

namespace game {

// The first episode from which each block kind may be used. Only a table for the designers: the
// check allows every kind in every episode.
class EnableEpisodeBlockType {
 public:
  static const DictEnumKeyGenericVal<std::int32_t>& dictEnableEpisode();
  static bool IsEnable(IBlockType kind, std::int32_t episodeNo);
};

}  // namespace game
