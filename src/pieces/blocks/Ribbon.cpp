/*
 * Unties knots and then rolls a ribbon chain up piece by piece. Each hit on a knotted piece takes
 * one knot level. When the last is gone and the board allows it, UntieLastKnot starts both
 * neighbours, and each RollUp passes the crush on until it meets a piece with S in its name. The
 * checkRemove flag marks pieces the roll-up has reached and keeps it from turning back.
 */
#include "pieces/blocks/Ribbon.h"

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

namespace {

constexpr float START_TIME = 1.167f;
constexpr float LAST_KNOT_TIME = 1.0f;
constexpr float KNOT_TIME = 0.75f;
constexpr float ROLL_STEP = 0.1f;
constexpr float ROLL_EFFECT_TIME = 0.5f;
constexpr float ROLL_END_TIME = 0.5f;
constexpr engine::Vec3 FRONT{0, 0, -10};

void HideOwnSprite(Ribbon& piece) {
  if (auto* sprite = piece.GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

}  // namespace

void Ribbon::Initialize() {}

void Ribbon::Initialize(std::string ribbonName) {
  if (Slot* s = slot.Get()) s->gravity = false;
  MatchAnalysisChanges::Bump();
  // The links start empty, so the chain has to be joined after this call.
  nextRibbon.Reset();
  prevRibbon.Reset();
  curRibbonName = std::move(ribbonName);
}

bool Ribbon::IsStraight() const { return curRibbonName == "H" || curRibbonName == "V"; }

void Ribbon::CreateKnot(std::int32_t level, const std::string& ribbonName) {
  if (level < 1 || level > 3) return;
  knotLevel = level;
  curRibbonName = ribbonName;
  // A knot object already held for this level is kept, so a repeated call does not stack a second
  // one.
  if (dicKnot.count(level) != 0) return;
  engine::Entity* knot = ContentAssistant::GetItem("Obstacle_Knot_" + std::to_string(level));
  if (knot == nullptr) return;
  knot->GetTransform().SetParent(&GetTransform(), false);
  knot->GetTransform().SetLocalPosition({});
  if (ribbonName.find('V') != std::string::npos) knot->GetTransform().SetEuler({0, 0, 90});
  dicKnot[level] = engine::Ref<engine::Entity>(knot);
}

void Ribbon::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (destroying) return;
  if (knotLevel > 0) {
    const auto it = dicKnot.find(knotLevel);
    if (it != dicKnot.end()) {
      if (engine::Entity* knot = it->second.Get()) engine::Object::Destroy(knot);
      dicKnot.erase(it);
    }
    knotLevel -= 1;
    if (knotLevel == 0 && BoardManager::CheckCanRemoveRibbonBlock(0, 0, this)) {
      StartRoutine(UntieLastKnot());
    } else {
      // The knot is gone but the board refused the removal, so the piece stays as plain ribbon.
      // This last cut plays for 1 second, the earlier ones for 0.75.
      StartRoutine(UntieKnot(knotLevel == 0 ? LAST_KNOT_TIME : KNOT_TIME));
    }
    return;
  }
  // A plain piece rolls up only when the roll-up reaches it; other hits leave it lying.
  if (!CanRemoveRibbon || !checkRemove) return;
  // Cleared at once, so a piece starts its roll-up a single time.
  CanRemoveRibbon = false;
  StartRoutine(RollUp());
}

engine::Routine Ribbon::UntieKnot(float time) {
  // BlockCrush has already lowered knotLevel, so a hit on level 2 arrives with 1 and plays the
  // effect one after RemoveKnotHP1.
  const auto kind = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::RemoveKnotHP1) + knotLevel);
  if (Slot* s = slot.Get()) AttachEffect(kind, s->GetTransform(), FRONT, time);
  PlayCap(SFXIndex::RibbonCut);
  co_await engine::Seconds{time};
  // The level is read after the wait. If a second hit took it from 2 to 1 meanwhile, the knot for
  // 1 is built, not the one for 2.
  if (knotLevel > 0) CreateKnot(knotLevel, curRibbonName);
}

engine::Routine Ribbon::UntieLastKnot() {
  BoardManager::ReplaceRibbonLink(0, 0, this);
  checkRemove = true;
  HideOwnSprite(*this);
  ShowEffectAt(SpawnStringEffectType::RemoveRibbonStart, GetTransform().Position(), START_TIME);
  PlayCap(SFXIndex::RibbonCut);
  co_await engine::Seconds{START_TIME};
  // Both halves of the chain roll up from the untied piece.
  for (Ribbon* side : {nextRibbon.Get(), prevRibbon.Get()}) {
    if (side != nullptr && !side->checkRemove) {
      // Must come before the crush, because BlockCrush ignores a plain piece that is not marked.
      side->checkRemove = true;
      side->BlockCrush(-1, -1);
    }
  }
  RemoveCurrentRibbon();
}

engine::Routine Ribbon::RollUp() {
  HideOwnSprite(*this);
  Slot* s = slot.Get();
  SpawnStringEffectType piece = SpawnStringEffectType::RemoveRibbonEdge;
  // A name that is neither H nor V and has no S is a corner, and startDir chooses which way its
  // effect runs.
  if (!IsStraight() && curRibbonName.find('S') == std::string::npos) {
    const bool reverse = startDir == Side::Left || startDir == Side::Bottom;
    piece = reverse ? SpawnStringEffectType::RemoveRibbonCornerReverse : SpawnStringEffectType::RemoveRibbonCorner;
  }
  if (s != nullptr) AttachEffect(piece, s->GetTransform(), FRONT, ROLL_EFFECT_TIME);
  ShowEffectAt(SpawnStringEffectType::RemoveRibbonRolling, GetTransform().Position(), ROLL_STEP);
  if (!loopSound.IsPlaying()) PlayCap(SFXIndex::RibbonRoll);
  co_await engine::Seconds{ROLL_STEP};
  if (curRibbonName.find('S') != std::string::npos) {
    loopSound.Stop();
    ShowEffectAt(SpawnStringEffectType::RemoveRibbonRollingEnd, GetTransform().Position(), ROLL_END_TIME);
    PlayCap(SFXIndex::RibbonEnd);
  } else {
    // Passed on before this piece is removed, while its links can still be read.
    RemoveNextRibbon();
  }
  RemoveCurrentRibbon();
}

void Ribbon::RemoveNextRibbon() {
  Ribbon* next = nextRibbon.Get();
  // The roll can travel either way along the links. A marked or missing next piece means it came
  // from there or the chain ends there, so the previous one is tried.
  if (next == nullptr || next->checkRemove) next = prevRibbon.Get();
  if (next == nullptr || next->checkRemove) return;
  next->checkRemove = true;
  next->BlockCrush(-1, -1);
}

void Ribbon::RemoveCurrentRibbon() {
  if (destroying) return;
  destroying = true;
  CommonRemove(0.0f);
}

}  // namespace game
