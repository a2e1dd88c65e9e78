#pragma once

#include <cstdint>

#include "board/model/CollectBlockType.h"
#include "data/util/DictEnumKeyGenericVal.h"

namespace game {

// The first episode from which each collect-goal kind may be used.
class EnableEpisodeCollect {
 public:
  static const DictEnumKeyGenericVal<std::int32_t>& dictEnableEpisode();
  // False for a kind without an entry (Max).
  static bool IsEnable(CollectBlockType kind, std::int32_t episodeNo);
};

}  // namespace game
