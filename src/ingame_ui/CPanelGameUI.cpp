#include "ingame_ui/CPanelGameUI.h"

#include <algorithm>

#include "board/model/MapData.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "engine/ui/UiImage.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

CPanelGameUI* CPanelGameUI::Instance() {
  if (CPanelGameUI* registered = instance_.Get()) return registered;
  instance_ = engine::FindFirst<CPanelGameUI>();
  return instance_.Get();
}

void CPanelGameUI::OnCreate() { instance_ = this; }

void CPanelGameUI::OnStart() {
  if (engine::Entity* watermark = TestVersionWatermark.Get()) watermark->SetActive(false);
  if (engine::Entity* skip = ObjTouchToSkipEndBonusTime.Get()) skip->SetActive(false);
  SetActiveButtonAdBooster(true);
}

void CPanelGameUI::OnDestroy() {
  CPanel::OnDestroy();
  if (instance_.Get() == this) instance_.Reset();
}

void CPanelGameUI::SetTargetScore(int score) {
  lerpScoreTimeDuration = 0;
  oldScore = currentScore_;
  targetScore = score;
  UpdateStarPoint(score);
}

void CPanelGameUI::UpdateStarPoint(int score) { ReachStarPoint(score); }

void CPanelGameUI::ReachStarPoint(int score) {
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !MapData::main) return;
  int stars = 0;
  for (int threshold : MapData::main->scorePoint) stars += score >= threshold ? 1 : 0;
  gm->StarPoint = std::max(gm->StarPoint, stars);
}

void CPanelGameUI::OnPressTouchToSkipGameEndBonus() {
  if (engine::Entity* skip = ObjTouchToSkipEndBonusTime.Get()) skip->SetActive(false);
  if (GameMain* gm = GameMain::main.Get()) gm->SkipGameEndBonus();
}

void CPanelGameUI::OnUpdate() {
  CPanel::OnUpdate();
  if (oldScore >= targetScore) return;
  const float t = std::clamp(lerpScoreTimeDuration, 0.0f, 1.0f);
  currentScore(static_cast<int>(static_cast<float>(oldScore) + static_cast<float>(targetScore - oldScore) * t));
  lerpScoreTimeDuration += SCORE_COUNT_UP_SPEED * engine::Time::Delta();
}

engine::Vec3 CPanelGameUI::GetCollectObjectPosition(CollectBlockType /*collectBlockType*/) const { return {}; }

engine::Vec3 CPanelGameUI::GetCollectObjectGameCameraPosition(CollectBlockType collectBlockType) const {
  const engine::Vec3 point = GetCollectObjectPosition(collectBlockType);
  const GameMain* gm = GameMain::main.Get();
  const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
  const engine::Camera* effect = gm != nullptr ? gm->GameEffectCamera.Get() : nullptr;
  if (ui == nullptr || effect == nullptr) return point;
  return effect->ViewportToWorld(ui->WorldToViewport(point));
}

void CPanelGameUI::SetAdBoosterIcon() {
  engine::UiImage* icon = ImageAdBoosterIcon.Get();
  const std::vector<engine::SpriteRef>& sprites = adBoosterHBomb ? SpriteHBombs : SpriteVBombs;
  if (icon == nullptr || sprites.empty()) return;
  icon->sprite = sprites[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(sprites.size())))];
}

void CPanelGameUI::SetActiveButtonAdBooster(bool active) {
  if (pressedAdBooster) return;
  engine::Entity* button = ObjButtonAdBooster.Get();
  // The level editor plays without ads.
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::MapTool) active = false;
  if (!active) {
    if (button != nullptr) button->SetActive(false);
    return;
  }
  adBoosterHBomb = engine::Random::Engine().Range(0, 2) == 0;
  SetAdBoosterIcon();
  if (button == nullptr) return;
  button->SetActive(true);
  engine::tw::PunchScale(button->GetTransform(), {0.35f, 0.35f, 1}, 0.4f, 4, 0.26f);
}

void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType /*maskingType*/) {
  // The mask sprite is built by the layout's board anchors; the overlay shows whatever is stored.
  if (engine::Entity* mask = ObjBGMask.Get()) mask->SetActive(true);
}

void CPanelGameUI::DisableGameCameraMasking() {
  if (engine::Entity* mask = ObjBGMask.Get()) mask->SetActive(false);
}

void CPanelGameUI::ThrowPurchasedItemEffect(SpawnStringEffectType effectType, int numOfItem, bool gameContinue) {
  if (effectType != SpawnStringEffectType::SuccessBuyMove) return;
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) return;
  gm->IncreaseMoveCount(numOfItem);
  if (gameContinue) gm->DoGameContinue();
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(int EffectType, int NumOfItem, engine::Vec3 startPos,
                                                      bool /*gameContinue*/) {
  engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(static_cast<SpawnStringEffectType>(EffectType));
  if (effect) effect->GetTransform().SetPosition(startPos);
  StartRoutine(FlyPurchasedItem(effect, EffectType, NumOfItem));
}

engine::Routine CPanelGameUI::FlyPurchasedItem(engine::Ref<engine::Entity> effect, int effectType, int numOfItem) {
  GameMain* gm = GameMain::main.Get();
  engine::BusyCounter::Token flight;
  if (gm) flight = gm->throwingMoveEffectCount.Hold();
  co_await engine::Seconds{PURCHASED_ITEM_FLIGHT_TIME};
  gm = GameMain::main.Get();
  if (gm && effectType == static_cast<int>(SpawnStringEffectType::SuccessBuyMove)) {
    gm->IncreaseMoveCount(numOfItem);
    SetMoveCount(gm->MoveCount());
  }
  if (engine::Entity* e = effect.Get()) ReturnToOwnPool(*e);
}

}  // namespace game
