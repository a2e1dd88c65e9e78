/*
 * Builds a table from block kind number to first episode on the first call and then shares it; the
 * enable check does not consult it.
 */
#include "board/model/EnableEpisodeBlockType.h"

namespace game {

const DictEnumKeyGenericVal<std::int32_t>& EnableEpisodeBlockType::dictEnableEpisode() {
  static const DictEnumKeyGenericVal<std::int32_t> table = [] {
    constexpr std::int32_t TREASURE_EPISODE = 45001;
    DictEnumKeyGenericVal<std::int32_t> t;
    for (std::int32_t kind = 0; kind < BLOCK_TYPE_COUNT; ++kind) {
      const auto block = static_cast<IBlockType>(kind);
      // These three kinds stay without an entry.
      if (block == IBlockType::DiggingBlock || block == IBlockType::GreenSlimeChild ||
          block == IBlockType::DiggingBlank) {
        continue;
      }
      // Relies on the enumeration's order: a kind numbered between these two bounds gets the
      // treasure episode as well.
      const bool treasure = kind >= static_cast<std::int32_t>(IBlockType::Digging_HP1_Treasure_G1) &&
                            kind <= static_cast<std::int32_t>(IBlockType::Digging_HP3_Treasure_G3);
      t.Add(kind, treasure ? TREASURE_EPISODE : 0);
    }
    return t;
  }();
  return table;
}

bool EnableEpisodeBlockType::IsEnable(IBlockType /*kind*/, std::int32_t /*episodeNo*/) { return true; }

}  // namespace game
