#pragma once

#include <cstdint>

#include "board/model/ChipType.h"
#include "data/util/DictEnumKeyGenericVal.h"

namespace game {

// The first episode from which each chip kind may be used.
class EnableEpisodeChip {
 public:
  static const DictEnumKeyGenericVal<std::int32_t>& dictEnableEpisode();
  // False for a kind without an entry (Empty).
  static bool IsEnable(ChipType kind, std::int32_t episodeNo);
};

}  // namespace game
