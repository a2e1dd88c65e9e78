#include "pieces/combinations/RainbowChipMixEffect.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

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
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr) {
    std::vector<Slot*> eligible;
    std::array<int, 6> counts{};
    for (const auto& [key, ref] : board->slots) {
      Slot* s = ref.Get();
      Chip* c = s != nullptr ? s->GetChip() : nullptr;
      if (c == nullptr || c == this || c->destroing || c->id < 0 || c->id >= static_cast<int>(counts.size())) continue;
      eligible.push_back(s);
      ++counts[static_cast<std::size_t>(c->id)];
    }
    // Crushed by something colourless, the effect clears the most common colour (the lowest id
    // on equal counts) rather than nothing.
    int colour = targetId;
    if (colour < 0) {
      const auto most = std::max_element(counts.begin(), counts.end());
      colour = *most > 0 ? static_cast<int>(most - counts.begin()) : -1;
    }
    std::vector<engine::Ref<Slot>> targets;
    for (Slot* s : eligible) {
      if (s->GetChip()->id == colour) targets.emplace_back(s);
    }
    for (const engine::Ref<Slot>& target : targets) {
      Slot* s = target.Get();
      BoardManager* b = BoardManager::main.Get();
      if (s == nullptr || b == nullptr) continue;
      b->SlotCrush(s->x, s->y, true, ScoreType::ChipCrushByItemBlock, true, 0, targetId, Side::Null, false, -1,
                   false);
    }
  }
  ReturnDestroyedChip();
}

}  // namespace game
