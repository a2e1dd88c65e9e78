/*
 * Turns a plain button into a booster button: ForceStart adds the component for the requested
 * kind, then routes clicks to it. The component has to be added once only, as a second call would
 * add another booster and another click listener.
 */
#include "pieces/boosters/ButtonBooster.h"

#include "engine/ui/Button.h"
#include "pieces/common/LevelLink.h"
#include "pieces/boosters/BoosterShuffle.h"
#include "pieces/boosters/CellBoosters.h"

namespace game {

void ButtonBooster::ForceStart(BoosterType type) {
  AddBoosterComponent(type);
  if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { UseBoosterInterface(); });
}

void ButtonBooster::AddBoosterComponent(BoosterType type) {
  engine::Entity& e = GetEntity();
  switch (type) {
    case BoosterType::CandyPack:
      booster = &e.AddComponent<BoosterCandyPack>();
      break;
    case BoosterType::Shuffle:
      booster = &e.AddComponent<BoosterShuffle>();
      break;
    case BoosterType::HBomb:
      booster = &e.AddComponent<BoosterHBomb>();
      break;
    case BoosterType::VBomb:
      booster = &e.AddComponent<BoosterVBomb>();
      break;
    // Hammer and any kind not listed above get the magic hammer.
    default:
      booster = &e.AddComponent<BoosterMagicHammer>();
      break;
  }
}

void ButtonBooster::UseBoosterInterface() {
  // A press on any booster ends the low-moves shake of the display.
  if (auto& stop = LevelLink::Get().stopBoosterShake) stop();
  // false marks an ordinary press, so the booster applies its usual checks.
  if (Booster* b = booster.Get()) b->UseBooster(false);
}

}  // namespace game
