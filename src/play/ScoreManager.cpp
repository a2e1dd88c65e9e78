/*
 * Turns a score event into its points by using the enum value as a table index.
 */
#include "play/ScoreManager.h"

namespace game {

int ScoreManager::GetScoreUnit(ScoreType scoreType) const {
  const auto index = static_cast<std::int32_t>(scoreType);
  if (index < 0 || index >= static_cast<std::int32_t>(ScoreType::Max)) return 0;
  return scoreArray[static_cast<std::size_t>(index)];
}

}  // namespace game
