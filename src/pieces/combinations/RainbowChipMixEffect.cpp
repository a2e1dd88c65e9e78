#include "pieces/combinations/RainbowChipMixEffect.h"

#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"

namespace game {

void RainbowChipMixEffect::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::None;
}

void RainbowChipMixEffect::StartMixEffect() {
  IsMatching(true);
  StartRoutine(MixEffect());
}

engine::Routine RainbowChipMixEffect::MixEffect() {
  // Shown for a frame in the bomb's cell, then every chip of the colour goes at once.
  co_await engine::NextFrame{};
  if (targetId >= 0) {
    std::vector<engine::Ref<Chip>> targets;
    if (BoardManager* board = BoardManager::main.Get()) {
      for (const auto& [key, ref] : board->slots) {
        Slot* s = ref.Get();
        Chip* c = s != nullptr ? s->GetChip() : nullptr;
        if (c != nullptr && c != this && c->id == targetId) targets.emplace_back(c);
      }
    }
    for (const engine::Ref<Chip>& target : targets) {
      if (Chip* c = target.Get()) c->DestroyChip(targetId, Side::Null, false, true);
    }
  }
  ReturnDestroyedChip();
}

}  // namespace game
