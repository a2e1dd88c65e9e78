/*
 * Moves the upright layout's four own panels in, dresses hard levels and centres the board between
 * two anchors. InitUITween notes where each panel rests and parks it; ShowUITween reaches that
 * step through the base class and then slides the panels back to the noted places. The level
 * number comes from the loaded map, so the map has to be there before OnStart for a hard level to
 * be recognised.
 */
#include "ingame_ui/InGameUIOrientationPortrait.h"

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/tween/Targets.h"
#include "engine/ui/UiImage.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float SCORE_PARK_X = 580;
constexpr float COLLECT_PARK_X = 900;
constexpr float LEVEL_PARK_X = -70;
constexpr float MOVE_PARK_Y = 510;

// 0 stands for no loaded map and is ruled out by hand, as 0 % 10 is 0 too. Levels 10 and 20 are
// hard, 15 is not.
bool HardLevel(int gid) { return gid > 0 && gid % 10 == 0; }

// A point of the display's camera seen by the board's camera.
engine::Vec3 ToBoardCamera(engine::Vec3 point, const engine::Camera& ui, const engine::Camera& board) {
  engine::Vec3 world = board.ViewportToWorld(ui.WorldToViewport(point));
  world.z = 0;
  return world;
}

}  // namespace

void InGameUIOrientationPortrait::OnStart() {
  InGameUIOrientationVariable::OnStart();
  orientationType = OrientationType::Portrait;
  const PlayerDataManager& player = PlayerDataManager::Instance();
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (engine::Entity* box = ObjBonusLevelRewardBox.Get()) {
    // With CurrentLevelNo at 20, level 20 shows the box, while a replay of level 10 does not.
    box->SetActive(!player.AllLevelCleared && gid == player.CurrentLevelNo && HardLevel(gid));
  }
  Init();
}

void InGameUIOrientationPortrait::Init() {
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (!HardLevel(gid)) return;
  // Pictures and sprites are paired by index up to the shorter list, so a surplus in either is
  // ignored.
  for (std::size_t i = 0; i < _imgHardMode.size() && i < _sprHardMode.size(); ++i) {
    if (engine::UiImage* image = _imgHardMode[i].Get()) image->sprite = _sprHardMode[i];
  }
}

void InGameUIOrientationPortrait::InitUITween() {
  InGameUIOrientationVariable::InitUITween();
  // For each panel the resting coordinate is read before Park overwrites it.
  if (engine::RectTransform* p = TweenValueScoreInfo.Get()) tweenValueScoreInfoStartX = p->AnchoredPosition().x;
  Park(TweenValueScoreInfo.Get(), SCORE_PARK_X, std::nullopt);
  if (engine::RectTransform* p = TweenValueCollectInfo.Get()) tweenValueCollectInfoStartX = p->AnchoredPosition().x;
  Park(TweenValueCollectInfo.Get(), COLLECT_PARK_X, std::nullopt);
  if (engine::RectTransform* p = TweenValueLevelInfo.Get()) tweenValueLevelInfoStartX = p->AnchoredPosition().x;
  Park(TweenValueLevelInfo.Get(), LEVEL_PARK_X, std::nullopt);
  if (engine::RectTransform* p = TweenValueMoveInfo.Get()) tweenValueMoveInfoStartY = p->AnchoredPosition().y;
  Park(TweenValueMoveInfo.Get(), std::nullopt, MOVE_PARK_Y);
}

void InGameUIOrientationPortrait::ShowUITween() {
  if (isShowUITween) return;
  if (GameMain* gm = GameMain::main.Get()) {
    if (engine::Camera* ui = gm->UIGameCamera.Get()) ui->GetEntity().SetActive(true);
  }
  // The base call runs this class's InitUITween, which fills the start values the slides below aim
  // at, so it has to come before them.
  InGameUIOrientationVariable::ShowUITween();
  SlideX(TweenValueScoreInfo.Get(), tweenValueScoreInfoStartX, 0.6f, engine::Ease::OutQuart, 0.8f, true);
  SlideX(TweenValueCollectInfo.Get(), tweenValueCollectInfoStartX, 0.6f, engine::Ease::OutQuart, 0.8f, true);
  SlideX(TweenValueLevelInfo.Get(), tweenValueLevelInfoStartX, 0.6f, engine::Ease::OutQuart, 0.8f, true);
  SlideY(TweenValueMoveInfo.Get(), tweenValueMoveInfoStartY, 0.6f, engine::Ease::OutBack, 0.9f, true);
  engine::Transform& t = GetTransform();
  const engine::Vec3 own = t.LocalScale();
  // The whole layout starts 1.3 times as large and settles to the scale it had, which is why that
  // scale is read first. It is done at 0.9 s, shortly after the panels begin to move.
  t.SetLocalScale({1.3f, 1.3f, 1});
  engine::tw::Scale(t, own, 0.8f).SetEase(engine::Ease::OutQuad).SetDelay(0.1f);
}

engine::Vec3 InGameUIOrientationPortrait::GetBoardPosition() const {
  const engine::Camera* board = engine::Camera::Main();
  const GameMain* gm = GameMain::main.Get();
  const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
  const engine::Transform* top = AnchorBoardPositionTop.Get();
  const engine::Transform* bottom = AnchorBoardPositionBottom.Get();
  if (board == nullptr || ui == nullptr || top == nullptr || bottom == nullptr) return {};
  // Asked when the board is built, before the first frame has laid the canvas out.
  if (engine::Canvas* canvas = GetEntity().FindInParents<engine::Canvas>()) canvas->ForceLayout();
  const engine::Vec3 a = top->Position();
  const engine::Vec3 b = bottom->Position();
  // Only the height is averaged: anchors at y 4 and -2 give 1, while x and z are the top anchor's.
  return ToBoardCamera({a.x, (a.y + b.y) / 2, a.z}, *ui, *board);
}

}  // namespace game
