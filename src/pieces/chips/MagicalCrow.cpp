/*
 * Specialises the crow so that its turn goes to eating a neighbouring special chip, with the
 * inherited move as the fallback. AttackOrMove gathers the prey, marks one chip through
 * targetAttakMagicCrow and plays a timed attack before hiding it. The same mark is checked in
 * IsMoveCandidate, so a magical crow neither attacks nor trades with a chip already claimed.
 * Removal is the base routine, fed with this class's CrowLook.
 */
#include "pieces/chips/MagicalCrow.h"

#include <utility>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float FIGURE_SCALE = 0.8f;
constexpr float ATTACK_EFFECT_TIME = 1.117f;
constexpr float ATTACKED_EFFECT_TIME = 0.667f;
constexpr float WIND_UP = 0.26f;
constexpr float STRIKE = 0.34f;
constexpr float HIT = 0.1f;
constexpr float AFTER = 0.4f;

}  // namespace

void MagicalCrow::Initialize() {
  Crow::Initialize();
  aniType = IdleAnimationType::MagicalCrow;
}

void MagicalCrow::PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) {
  // Entries of the plain crow kind are dropped, and all other kinds go on to the base.
  if (type == IdleAnimationType::Crow) return;
  Crow::PlayIdleAnimation(type, std::move(prop));
}

Crow::Look MagicalCrow::CrowLook() const {
  // Zero flightDelay makes crow and chip set off together, and hitSound is off.
  return {SpawnStringGamePlayingType::MagicalCrowBeAttacked,
          SpawnStringGamePlayingType::MagicalCrowRemove,
          SpawnStringGamePlayingType::MagicalCrowMove,
          CollectBlockType::MagicalCrow,
          FIGURE_SCALE,
          0.0f,
          false};
}

bool MagicalCrow::IsMoveCandidate(const Slot& near) const {
  const Chip* chip = near.GetChip();
  // The base check must come first: it rejects a null chip before chip is dereferenced.
  return Crow::IsMoveCandidate(near) && chip->targetAttakMagicCrow.Get() == nullptr;
}

engine::Routine MagicalCrow::RemoveCrow() { return RemoveCrowRoutine(); }

engine::Routine MagicalCrow::DoMoveCrow() { return AttackOrMove(); }

engine::Routine MagicalCrow::AttackOrMove() {
  Slot* own = slot.Get();
  BoardManager* board = BoardManager::main.Get();
  if (own == nullptr || board == nullptr) co_return;
  std::vector<std::pair<engine::Ref<Slot>, Side>> prey;
  for (Side side : Utils::straightSides) {
    Slot* near = board->GetNearSlot(own->x, own->y, side);
    if (near == nullptr || near->GetBlock() != nullptr) continue;
    const Chip* chip = near->GetChip();
    if (chip == nullptr || chip->targetAttakMagicCrow.Get() != nullptr) continue;
    // Simple chips and bring-down items are not prey, though they can still be traded in a move.
    if (chip->chipType == ChipType::SimpleChip || chip->chipType == ChipType::BringDown) continue;
    prey.emplace_back(engine::Ref<Slot>(near), side);
  }
  if (prey.empty()) {
    co_await engine::NextFrame{};
    co_await MoveRoutine();
    co_return;
  }

  // Counted when the attack begins, even if the victim later escapes.
  if (GameMain* gm = GameMain::main.Get()) gm->magicalCrowHitCount += 1;
  const auto pick = prey[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(prey.size())))];
  if (pick.second == Side::Right || pick.second == Side::Left) dir = pick.second;
  const engine::Ref<Slot> at = pick.first;
  // The chip chosen now is the one eaten: another that falls into the cell meanwhile is spared.
  const engine::Ref<Chip> victim(at.Get()->GetChip());
  // Claimed before the first wait, so another magical crow choosing in the meantime passes it
  // over.
  victim.Get()->targetAttakMagicCrow = engine::Ref<MagicalCrow>(this);
  FaceFigure(FIGURE_SCALE);

  ShowFigure(false);
  if (engine::Entity* attack = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::MagicalCrowAttack)) {
    attack->GetTransform().SetPosition(GetTransform().Position());
    attack->GetTransform().SetLocalScale({dir == Side::Right ? -FIGURE_SCALE : FIGURE_SCALE, FIGURE_SCALE, FIGURE_SCALE});
    ReturnToOwnPool(*attack, ATTACK_EFFECT_TIME);
  }
  co_await engine::Seconds{WIND_UP};
  PlayCap(SFXIndex::CrowBoomBlock);
  co_await engine::Seconds{STRIKE};
  if (Slot* a = at.Get()) {
    if (engine::Entity* hit =
            SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::MagicalCrowAttackedBlock)) {
      hit->GetTransform().SetPosition(a->GetTransform().Position());
      ReturnToOwnPool(*hit, ATTACKED_EFFECT_TIME);
    }
  }
  co_await engine::Seconds{HIT};
  // Reached 0.26 + 0.34 + 0.1 = 0.7 s after the attack starts. The chip is eaten just if it still
  // stands in the chosen cell and is not already being destroyed.
  Chip* chip = victim.Get();
  Slot* a = at.Get();
  if (chip != nullptr) {
    if (a != nullptr && a->GetChip() == chip && !chip->destroing) {
      chip->HideChip(true);
    } else if (chip->targetAttakMagicCrow.SameTarget(this)) {
      chip->targetAttakMagicCrow.Reset();
    }
  }
  co_await engine::Seconds{AFTER};
  ShowFigure(true);
}

}  // namespace game
