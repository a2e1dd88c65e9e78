/*
 * Runs a crow's life on the board: it occupies a cell as a block, trades places with a
 * neighbouring chip on its turn and leaves at the first hit that counts. MoveCrow and BlockCrush
 * start the virtual DoMoveCrow and RemoveCrow, whose work is in MoveRoutine and RemoveCrowRoutine.
 * Both take effects, goal and timings from CrowLook, so a derived crow reuses them with other
 * values. Both also wait midway and fetch what they need again afterwards. A move that finds
 * destroying set after its wait ends without trading.
 */
#include "pieces/chips/Crow.h"

#include <algorithm>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float EFFECT_TIME = 0.583f;
constexpr float FLY_OFF = 68.0f;
constexpr float THROW_DELAY = 0.1f;

std::vector<engine::SpriteRenderer*> SpritesUnder(engine::Entity& e) {
  std::vector<engine::SpriteRenderer*> sprites;
  e.CollectInChildren(sprites);
  return sprites;
}

}  // namespace

void Crow::Initialize() {
  // The crow's cell has gravity off while the crow is in it; MoveRoutine carries this rule to the
  // next cell.
  if (Slot* s = slot.Get()) s->gravity = false;
  MatchAnalysisChanges::Bump();
  aniType = IdleAnimationType::Crow;
  eventCountBorn = CurrentEventCount();
}

void Crow::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  // A crow set up in this board event cannot be hit in it.
  if (destroying || eventCountBorn == CurrentEventCount()) return;
  // Set before the routine starts, so further hits during the removal effect are ignored.
  destroying = true;
  eventCountBorn = CurrentEventCount();
  StartRoutine(RemoveCrow());
}

Crow::Look Crow::CrowLook() const {
  return {SpawnStringGamePlayingType::CrowBeAttacked, SpawnStringGamePlayingType::CrowRemove,
          SpawnStringGamePlayingType::CrowMove,       CollectBlockType::Crow,
          0.9f,                                       0.0833f,
          true};
}

// Uses the separate figure when ObjHide is set, and otherwise switches the sprites of the crow's
// own entity.
void Crow::ShowFigure(bool show) {
  if (engine::Entity* figure = ObjHide.Get()) {
    figure->SetActive(show);
    return;
  }
  if (show) {
    Utils::EnableAllSpriteRenderer(&GetEntity());
  } else {
    Utils::DisableAllSpriteRenderer(&GetEntity());
  }
}

void Crow::FaceFigure(float scale) {
  engine::Entity* figure = ObjHide.Get();
  if (figure == nullptr) return;
  // Facing right is a mirrored x: a scale of 0.9 gives -0.9 for Right and 0.9 otherwise.
  const float x = dir == Side::Right ? -scale : scale;
  figure->GetTransform().SetLocalScale({x, scale, scale});
}

engine::Routine Crow::RemoveCrow() { return RemoveCrowRoutine(); }

engine::Routine Crow::RemoveCrowRoutine() {
  const Look look = CrowLook();
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr) {
    // The crow leaves the board's list before the first wait, so code walking the list no longer
    // meets it while the effect plays.
    auto& list = board->listCrowBlock;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Crow>& c) { return c.Get() == this; }),
               list.end());
  }
  if (look.hitSound) PlayCap(SFXIndex::CrowHit);
  if (GameMain* gm = GameMain::main.Get()) gm->PrevThrowCollectItem(look.goal);
  ShowFigure(false);
  const engine::Vec3 at = GetTransform().Position();
  if (engine::Entity* hit = SpawnStringGamePlaying::GetSpawnObject(look.beAttacked)) {
    hit->GetTransform().SetPosition(at);
    ReturnToOwnPool(*hit, EFFECT_TIME);
  }
  co_await engine::Seconds{EFFECT_TIME};

  // Read again, since GameMain may have gone during the wait.
  GameMain* gm = GameMain::main.Get();
  engine::Entity* flying = SpawnStringGamePlaying::GetSpawnObject(look.remove);
  if (flying != nullptr) {
    flying->GetTransform().SetPosition(at);
    flying->GetTransform().SetLocalScale({1, 1, 1});
    const std::vector<engine::SpriteRenderer*> sprites = SpritesUnder(*flying);
    for (engine::SpriteRenderer* sprite : sprites) sprite->SetSortingLayerName(PoolManager::POOL_GAME_EFFECT);
    // With no GameMain, or no crows left to collect, the flyer leaves by itself instead of heading
    // for a goal.
    const bool goalDone = gm == nullptr || gm->countOfEachTargetCount[static_cast<std::size_t>(look.goal)] == 0;
    if (goalDone) {
      // No goal to fly to: the crow flies off up and to the left, fading.
      for (engine::SpriteRenderer* sprite : sprites) {
        engine::tw::Fade([sprite]() { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, 0.0f,
                         EFFECT_TIME, sprite);
      }
      const engine::Vec3 local = flying->GetTransform().LocalPosition();
      // A flyer at local (100, 40) ends at (32, 108).
      engine::tw::LocalMove(flying->GetTransform(), {local.x - FLY_OFF, local.y + FLY_OFF, local.z}, EFFECT_TIME)
          .SetSnapping(true);
      // Runs on GameMain, so it does not depend on the crow being removed.
      if (gm != nullptr) gm->StartRoutine(Utils::LookAtTarget(engine::Ref<engine::Transform>(&flying->GetTransform()), EFFECT_TIME));
      PlayCap(SFXIndex::CrowFlyShort);
    } else {
      PlayCap(SFXIndex::CrowFly);
    }
  }
  if (gm != nullptr) {
    if (flying != nullptr) {
      gm->ThrowCollectItem(flying, look.goal, THROW_DELAY, &PoolManager::PoolGamePlaying());
    } else {
      // Without a flying object the goal is still counted down, directly.
      gm->DecreaseCollect(look.goal, false);
    }
  } else if (flying != nullptr) {
    ReturnToOwnPool(*flying, EFFECT_TIME);
  }
  CommonRemove(0.0f);
}

// The lock keeps two crows from trading the same chip; MoveRoutine sets it before the flight and
// clears it on both ways out.
bool Crow::IsMoveCandidate(const Slot& near) const {
  const Chip* chip = near.GetChip();
  return near.GetBlock() == nullptr && chip != nullptr && !chip->isLockOnCrowMove;
}

void Crow::MoveCrow() { StartRoutine(DoMoveCrow()); }

engine::Routine Crow::DoMoveCrow() { return MoveRoutine(); }

engine::Routine Crow::MoveRoutine() {
  const Look look = CrowLook();
  Slot* own = slot.Get();
  BoardManager* board = BoardManager::main.Get();
  if (own == nullptr || board == nullptr) co_return;
  std::vector<std::pair<engine::Ref<Slot>, Side>> candidates;
  for (Side side : Utils::straightSides) {
    Slot* near = board->GetNearSlot(own->x, own->y, side);
    if (near != nullptr && IsMoveCandidate(*near)) candidates.emplace_back(engine::Ref<Slot>(near), side);
  }
  if (candidates.empty()) co_return;
  const auto pick = candidates[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(candidates.size())))];
  const engine::Ref<Slot> target = pick.first;
  // A move up or down keeps the previous facing.
  if (pick.second == Side::Right || pick.second == Side::Left) dir = pick.second;
  FaceFigure(look.figureScale);

  engine::Ref<Chip> traded(target.Get()->GetChip());
  if (Chip* c = traded.Get()) c->isLockOnCrowMove = true;
  const engine::Vec3 from = own->GetTransform().Position();
  const engine::Vec3 to = target.Get()->GetTransform().Position();
  ShowFigure(false);
  PlayCap(SFXIndex::CrowMove);
  if (engine::Entity* fly = SpawnStringGamePlaying::GetSpawnObject(look.move)) {
    fly->GetTransform().SetPosition(from);
    fly->GetTransform().SetLocalScale({dir == Side::Right ? -1.0f : 1.0f, 1, 1});
    // Delay and flight together last CrowMovingTime, so the crow lands when the chip does, however
    // large flightDelay is.
    engine::tw::Move(fly->GetTransform(), to, GameMain::CrowMovingTime - look.flightDelay)
        .SetEase(engine::Ease::Linear)
        .SetDelay(look.flightDelay);
    ReturnToOwnPool(*fly, GameMain::CrowMovingTime);
  }
  if (Chip* c = traded.Get()) {
    engine::tw::Move(c->GetTransform(), from, GameMain::CrowMovingTime).SetEase(engine::Ease::Linear);
  }
  co_await engine::Seconds{GameMain::CrowMovingTime};

  // Either slot may have gone during the flight, and the crow may have been hit; then no cell
  // contents change and the chip is unlocked.
  own = slot.Get();
  Slot* n = target.Get();
  if (own == nullptr || n == nullptr || destroying) {
    if (Chip* c = traded.Get()) c->isLockOnCrowMove = false;
    ShowFigure(true);
    co_return;
  }
  // The target's block and gravity are read before anything is written, since the crow overwrites
  // both below. A block that arrived during the flight moves to the crow's old cell.
  BlockInterface* b = n->GetBlock();
  const bool g = n->gravity;
  Chip* c = traded.Get();
  // The chip must still be the one traded: one taken meanwhile leaves the cell to the crow alone.
  if (c != nullptr && n->GetChip() != c) c = nullptr;
  own->SetBlock(b);
  if (b != nullptr) {
    b->slot = engine::Ref<Slot>(own);
    b->GetTransform().SetPosition(from);
  }
  own->SetChip(c);
  // The old cell takes over the target's gravity, and the target gets the crow's false.
  own->gravity = g;
  MatchAnalysisChanges::Bump();
  if (c != nullptr) c->GetTransform().SetPosition(from);
  n->SetBlock(this);
  slot = engine::Ref<Slot>(n);
  n->gravity = false;
  MatchAnalysisChanges::Bump();
  GetTransform().SetParent(&n->GetTransform(), true);
  GetTransform().SetPosition(to);
  ShowFigure(true);
  // Goes through traded rather than c, so a chip that left the cell meanwhile is unlocked too.
  if (Chip* t = traded.Get()) t->isLockOnCrowMove = false;
  SlotGravity::Reshading();
}

void Crow::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  PlayCountedIdleAnimation(std::move(prop));
}

}  // namespace game
