/*
 * Fills a shared table once, on first use, and compares episodes with its entries, which are 0.
 */
#include "board/model/EnableEpisodeCollect.h"

namespace game {

const DictEnumKeyGenericVal<std::int32_t>& EnableEpisodeCollect::dictEnableEpisode() {
  static const DictEnumKeyGenericVal<std::int32_t> table = [] {
    DictEnumKeyGenericVal<std::int32_t> t;
    // Starts at -1 so that Null has an entry too; Max itself is left out.
    for (std::int32_t kind = -1; kind < static_cast<std::int32_t>(CollectBlockType::Max); ++kind) t.Add(kind, 0);
    return t;
  }();
  return table;
}

bool EnableEpisodeCollect::IsEnable(CollectBlockType kind, std::int32_t episodeNo) {
  const std::int32_t* first = dictEnableEpisode().Find(kind);
  return first != nullptr && episodeNo >= *first;
}

}  // namespace game
