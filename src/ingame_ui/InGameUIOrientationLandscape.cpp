/*
 * Slides the wide layout's main info panel in along with the shared panels, and finds the board's
 * place by carrying an anchor from the display's camera over to the board's.
 */
#include "ingame_ui/InGameUIOrientationLandscape.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float MAIN_PARK_X = -400;

}  // namespace

void InGameUIOrientationLandscape::OnStart() {
  InGameUIOrientationVariable::OnStart();
  orientationType = OrientationType::Landscape;
}

void InGameUIOrientationLandscape::InitUITween() {
  InGameUIOrientationVariable::InitUITween();
  // The resting x has to be read before Park overwrites it; ShowUITween slides back to it.
  if (engine::RectTransform* p = TweenValueMainInfo.Get()) tweenValueMainInfoStartX = p->AnchoredPosition().x;
  Park(TweenValueMainInfo.Get(), MAIN_PARK_X, std::nullopt);
}

void InGameUIOrientationLandscape::ShowUITween() {
  // Tested here as well, since the early return inside the base call would not stop the slide
  // below.
  if (isShowUITween) return;
  InGameUIOrientationVariable::ShowUITween();
  SlideX(TweenValueMainInfo.Get(), tweenValueMainInfoStartX, 0.6f, engine::Ease::OutBack, 0.8f, true);
}

engine::Vec3 InGameUIOrientationLandscape::GetBoardPosition() const {
  const engine::Camera* board = engine::Camera::Main();
  const GameMain* gm = GameMain::main.Get();
  const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
  const engine::Transform* anchor = AnchorBoardPosition.Get();
  if (board == nullptr || ui == nullptr || anchor == nullptr) return {};
  // Asked when the board is built, before the first frame has laid the canvas out.
  if (engine::Canvas* canvas = GetEntity().FindInParents<engine::Canvas>()) canvas->ForceLayout();
  // Viewport coordinates are relative to the view, so they carry over between cameras of different
  // size.
  engine::Vec3 world = board->ViewportToWorld(ui->WorldToViewport(anchor->Position()));
  world.z = 0;
  return world;
}

}  // namespace game
