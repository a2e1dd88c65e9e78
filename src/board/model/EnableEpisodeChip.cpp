/*
 * Fills a shared table once, on first use, and compares episodes with its entries.
 */
#include "board/model/EnableEpisodeChip.h"

namespace game {

const DictEnumKeyGenericVal<std::int32_t>& EnableEpisodeChip::dictEnableEpisode() {
  static const DictEnumKeyGenericVal<std::int32_t> table = [] {
    DictEnumKeyGenericVal<std::int32_t> t;
    for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(ChipType::Empty); ++kind) t.Add(kind, 0);
    return t;
  }();
  return table;
}

bool EnableEpisodeChip::IsEnable(ChipType kind, std::int32_t episodeNo) {
  const std::int32_t* first = dictEnableEpisode().Find(kind);
  // Entries are 0, so episode 0 passes and a negative episode fails even for a listed kind.
  return first != nullptr && episodeNo >= *first;
}

}  // namespace game
