#include <algorithm>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "data/util/Utils.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "play/ScoreEffect.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

GoalTarget CurrentGoal() { return MapData::main ? MapData::main->target : GoalTarget::Score; }

bool IsComputerTurn() {
  const GameMain* gm = GameMain::main.Get();
  return gm != nullptr && gm->CurrentTurn() != VSTurn::Player;
}

// Layers of a cell without a block: on a versus level the computer's crushes leave the crust,
// on a jelly level the crush paints instead of cracking the crust.
void CrushLayers(Slot& s, bool doPaintJelly) {
  switch (CurrentGoal()) {
    case GoalTarget::RescueVS:
      if (IsComputerTurn()) {
        s.RockCandyFill();
      } else {
        s.RockCandyCrush();
      }
      break;
    case GoalTarget::Jelly:
      if (doPaintJelly) s.PaintJelly(true);
      break;
    default:
      s.RockCandyCrush();
      break;
  }
}

// A line bomb struck along its own line fires across it instead.
Powerup TurnedLineBomb(const Chip& c, Side crushDir) {
  const bool horizontalHit = crushDir == Side::Right || crushDir == Side::Left;
  const bool verticalHit = crushDir == Side::Top || crushDir == Side::Bottom;
  if (c.chipType == ChipType::HBomb && horizontalHit) return Powerup::ColorVBomb;
  if (c.chipType == ChipType::VBomb && verticalHit) return Powerup::ColorHBomb;
  return Powerup::None;
}

}  // namespace

bool BoardManager::SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                             int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId,
                             bool isSpecialBlock) {
  // Regions watch their cells whether or not a slot stands there now: a moving region may have
  // carried its slots away from the cell that is hit.
  if (boardData != nullptr) {
    for (MapDataMovingSlot& moving : boardData->listMovingSlot) moving.CheckTriggerCrushSlot(x, y);
    for (MapDataRotationSlot& rotation : boardData->listRotationSlot) rotation.CheckTriggerCrushSlot(x, y);
  }

  Slot* s = GetSlot(x, y);
  if (s != nullptr) {
    if (!s->canBeCrush) return false;
    BlockInterface* block = s->GetBlock();
    if (block != nullptr) {
      // A block holding a chip takes the whole hit: its neighbours are not reached through it.
      if (dynamic_cast<ChocolateJail*>(block) != nullptr || dynamic_cast<GreenSlimeChild*>(block) != nullptr) {
        radius = false;
      }
    } else {
      CrushLayers(*s, doPaintJelly);
    }
  }

  if (includeCrushChip && s != nullptr) {
    Chip* c = s->GetChip();
    if (c != nullptr && !c->IsMuteki()) {
      SetScore(x, y, scoreType, c->id, addScoreBlockCount);
      if (c->GetEntity().IsActive()) {
        const Powerup turned = TurnedLineBomb(*c, crushDir);
        if (turned != Powerup::None) {
          // A maker that could make nothing leaves the old bomb, which is crushed as it is.
          if (Chip* made = AddPowerup(x, y, turned, -1)) c = made;
        }
        c->DestroyChip(fromCrushId, crushDir, false, isSpecialBlock);
      }
    }
  }

  return BlockCrush(x, y, radius, fromCrushId, subId);
}

bool BoardManager::BlockCrush(int x, int y, bool radius, int fromCrushId, int subId) {
  const Slot* s = GetSlot(x, y);
  if (s != nullptr && !s->canBeCrush) return false;
  BlockInterface* block = GetBlock(x, y);
  if (block == nullptr) {
    if (radius) {
      for (Side side : Utils::straightSides) {
        const int nx = x + Utils::SideOffsetX(side);
        const int ny = y + Utils::SideOffsetY(side);
        const Slot* near = GetSlot(nx, ny);
        if (near != nullptr && !near->canBeCrush) continue;
        BlockInterface* nearBlock = GetBlock(nx, ny);
        if (nearBlock != nullptr && nearBlock->CanBeCrushedByNearSlot()) nearBlock->BlockCrush(fromCrushId, subId);
      }
    }
    return false;
  }
  const bool wasDestroying = block->destroying;
  block->BlockCrush(fromCrushId, subId);
  return !wasDestroying;
}

void BoardManager::SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount) {
  if (CurrentGoal() == GoalTarget::RescueVS && IsComputerTurn()) return;
  if (scoreType == ScoreType::None) return;
  Slot* s = GetSlot(x, y);
  GameMain* gm = GameMain::main.Get();
  if (s == nullptr || gm == nullptr) return;
  int score = ScoreManager::Instance().GetScoreUnit(scoreType);
  if (addScoreBlockCount > 0) score += addScoreBlockCount * ScoreManager::baseBlockScore;
  // The end-of-level bonus turns every move into specials; multiplying those by the last combo
  // would inflate the score for nothing the player did.
  if (!gm->isBonusTime) score *= std::max(1, gm->ComboCount());
  gm->Score(gm->Score() + score);
  ScoreEffect::SetScoreEffect(score, s->GetTransform().Position(), colorId);
}

void BoardManager::DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                                  int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                                  int subId) {
  StartRoutine(delayedSlotCrush(delay, x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId,
                                crushDir, doPaintJelly, subId));
}

engine::Routine BoardManager::delayedSlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType,
                                               bool includeCrushChip, int addScoreBlockCount, int fromCrushId,
                                               Side crushDir, bool doPaintJelly, int subId) {
  co_await engine::Seconds{delay};
  SlotCrush(x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId, crushDir, doPaintJelly, subId,
            false);
}

}  // namespace game
