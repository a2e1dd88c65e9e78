#include "pieces/blocks/Yarn.h"

#include "board/live/Slot.h"

namespace game {

void Yarn::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void Yarn::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void Yarn::CreateClothButton(std::int32_t level) { clothButtonLevel = level; }

void Yarn::CreateYarn(Side side) {
  for (Side s : yarnSides) {
    if (s == side) return;
  }
  yarnSides.push_back(side);
}

void Yarn::SetSideYarn(Side side, Yarn* yarn) { sideYarn[side] = engine::Ref<Yarn>(yarn); }

Yarn* Yarn::GetSideYarn(Side side) const {
  const auto it = sideYarn.find(side);
  return it != sideYarn.end() ? it->second.Get() : nullptr;
}

}  // namespace game
