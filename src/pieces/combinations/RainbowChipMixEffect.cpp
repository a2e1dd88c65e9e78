/*
 * Picks a colour, throws one bolt at each eligible chip of it and orders a delayed crush of the
 * cell the bolt is aimed at. The helpers here are shared with the rainbow-plus-special piece:
 * ChipsOnBoard takes a snapshot, MostCommonColour chooses when no colour was given, and
 * IsRainbowEligible filters both the count and the targets. The routine throws from the position
 * saved at the start, keeps its targets as Refs to holders while it waits between throws, and
 * clears the matching mark and drop lock before destroying itself.
 */
#include "pieces/combinations/RainbowChipMixEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "engine/tween/Targets.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

// A bolt's flight grows with the distance, over this many cells, from 0.6 s to 1.3 s.
constexpr float BOLT_REACH_CELLS = 11.0f;
constexpr float THROW_INTERVAL = 0.1f;

// The clamp keeps the result between a and b, so a target farther than BOLT_REACH_CELLS gets the
// longest flight and largest scale, not more.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

bool IsRainbowEligible(const Chip& c) {
  // The holder check lets both rainbow routines put parentSlot into their target lists without
  // testing it again.
  if (c.destroing || c.parentSlot.Get() == nullptr) return false;
  const Slot* s = c.GetSlot();
  return s == nullptr || s->canBeCrush;
}

int MostCommonColour(const std::vector<Chip*>& chips) {
  std::array<int, 6> counts{};
  for (const Chip* c : chips) {
    // Ids outside 0 to 5 are left out; they would index past the array.
    if (IsRainbowEligible(*c) && c->id >= 0 && c->id < 6) ++counts[static_cast<std::size_t>(c->id)];
  }
  // max_element returns the first maximum: counts of 2, 5, 0, 5, 0, 0 give colour 1. With all
  // counts zero the result is -1 instead of colour 0.
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most > 0 ? static_cast<int>(most - counts.begin()) : -1;
}

// The raw pointers hold only until the caller next waits. Both callers finish with them, keeping
// Refs to the holders, before their next co_await.
std::vector<Chip*> ChipsOnBoard() {
  std::vector<Chip*> chips;
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return chips;
  for (const auto& [key, ref] : board->slots) {
    if (const Slot* s = ref.Get()) {
      if (Chip* c = s->GetChip()) chips.push_back(c);
    }
  }
  return chips;
}

void RainbowChipMixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine RainbowChipMixEffect::MixEffect() {
  // A piece without a holder ends before the matching mark or drop lock is set, so there is
  // nothing to undo.
  if (parentSlot.Get() == nullptr) {
    ReturnToBlocks();
    co_return;
  }
  const Cell cell = TakePosition();
  const engine::Vec3 origin = GetTransform().Position();
  engine::Entity* use = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBombUse);
  if (use != nullptr) {
    use->GetTransform().SetPosition(origin);
    use->GetTransform().SetLocalScale(baseScale);
  }
  useEffect_ = use;
  // Held until the last bolt has landed, so the turn's end cannot take the board for still while
  // bolts are in the air.
  IsMatching(true);
  GameMain* gm = GameMain::main.Get();
  if (gm != nullptr) {
    gm->EventCounter();
    gm->isLockDrop = true;
  }
  co_await engine::Seconds{THROW_INTERVAL};

  const std::vector<Chip*> chips = ChipsOnBoard();
  const int colour = targetId == -1 ? MostCommonColour(chips) : targetId;
  std::vector<engine::Ref<SlotForChip>> targets;
  if (colour != -1) {
    for (Chip* c : chips) {
      if (IsRainbowEligible(*c) && c->id == colour) targets.emplace_back(c->parentSlot.Get());
    }
  }
  // Fetched again because the routine has waited since the last look.
  if ((gm = GameMain::main.Get()) != nullptr) gm->EventCounter();
  Utils::Shuffle(targets, engine::Random::Engine());
  LevelLink::PlaySound(SFXIndex::RainbowBombLoop);
  LevelLink::PlaySound(SFXIndex::RainbowBombStart);

  for (const engine::Ref<SlotForChip>& target : targets) {
    SlotForChip* holder = target.Get();
    Chip* c = holder != nullptr ? holder->GetChip() : nullptr;
    Slot* s = holder != nullptr ? holder->slot.Get() : nullptr;
    if (c != nullptr && s != nullptr) {
      const float dx = static_cast<float>(s->x - cell.x);
      const float dy = static_cast<float>(s->y - cell.y);
      // For a cell 3 across and 4 up the distance is 5, so d is 5 / 11 or about 0.45; the flight
      // takes about 0.92 s and the bolt grows to about 1.15.
      const float d = std::sqrt(dx * dx + dy * dy) / BOLT_REACH_CELLS;
      const float delay = Lerp(0.6f, 1.3f, d);
      const float endScale = Lerp(0.6f, 1.8f, d);
      if (engine::Entity* bolt = SpawnStringEffect::GetSpawnEffectObjectRainbowThrow(c->id)) {
        engine::Transform& t = bolt->GetTransform();
        t.SetPosition(origin);
        t.SetLocalScale(baseScale);
        engine::tw::Move(t, c->GetTransform().Position(), delay).SetEase(engine::Ease::InOutCubic);
        engine::tw::Scale(t, endScale, delay / 2).SetEase(engine::Ease::InCubic);
        // Delayed by half the flight, so the bolt is largest midway and shrinks to 0.6 as it
        // arrives.
        engine::tw::Scale(t, 0.6f, delay / 2).SetDelay(delay / 2);
        ReturnToOwnPool(*bolt, delay);
      }
      PlayCapSound(SFXIndex::RainbowBombThrowEffect);
      if (BoardManager* board = BoardManager::main.Get()) {
        // The crush gets the same delay as the flight, which ties it to the landing. It is ordered
        // even when no bolt could be spawned.
        board->DelaySlotCrush(delay, s->x, s->y, true, ScoreType::ChipCrushByItemBlock, true, 0, targetId, Side::Null,
                              cell.isPaintJelly, -1);
      }
    }
    co_await engine::Seconds{THROW_INTERVAL};
  }
  co_await engine::Seconds{1.0f};
  LevelLink::PlaySound(SFXIndex::RainbowBombEnd);

  IsMatching(false);
  if ((gm = GameMain::main.Get()) != nullptr) gm->isLockDrop = false;
  ParentRemoveFromBoard();
  CrushOwnCell(cell.x, cell.y, ScoreType::Match3);
  if (engine::Entity* e = useEffect_.Get()) ReturnEffectToPool(e, PoolManager::PoolGameBlocks());
  useEffect_.Reset();
  destroingLock = false;
  StartRoutine(DestroyChipFunction(false));
}

}  // namespace game
