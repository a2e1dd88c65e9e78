/*
 * Adapts canvases, cameras, particle effects and single layout elements to the screen and to the
 * running build. The reference resolution flows from UIManager through DynamicCanvasScaler into
 * the engine's scaler, once at creation and again on each change event. The camera viewport is
 * worked out once at start, and the particle scale at each enable. UIHider and UIRepositioner
 * compare their code lists with the build's setting at start and otherwise leave the layout alone.
 */
#include "ui/framework/ScreenFitting.h"

#include <algorithm>
#include <array>

#include "data/server/VorteGameSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// Indexed by the enum's value, so the order must match VORTE_TYPE exactly.
constexpr std::array<std::string_view, 12> VORTE_NAMES = {"CHF", "CHG", "CHA", "CHO", "CHC", "CHK",
                                                          "CHJ", "CHT", "CHE", "CHS", "CHR", "CHB"};

}  // namespace

std::string_view VorteTypeName(VORTE_TYPE type) {
  // A negative value turns into a huge unsigned one, so the single comparison below rejects values
  // off both ends.
  const auto i = static_cast<std::size_t>(type);
  return i < VORTE_NAMES.size() ? VORTE_NAMES[i] : std::string_view{};
}

// An empty list gives false, so a holder that lists no codes never acts.
bool IsRunningBuild(const std::vector<VORTE_TYPE>& codes) {
  return std::any_of(codes.begin(), codes.end(),
                     [](VORTE_TYPE t) { return VorteTypeName(t) == VorteGameSettings::VQCrossPromotionAppID; });
}

engine::Canvas& AddFittedCanvas(engine::Entity& entity, engine::Camera* camera) {
  auto& canvas = entity.AddComponent<engine::Canvas>();
  if (camera != nullptr) {
    canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
  }
  entity.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  // Added after the CanvasScaler, because OnCreate looks that component up on the same entity.
  entity.AddComponent<DynamicCanvasScaler>();
  return canvas;
}

void DynamicCanvasScaler::OnCreate() {
  scaler = GetComponent<engine::CanvasScaler>();
  RT = GetEntity().GetRectTransform();
  // The event reports only later changes, so the current resolution has to be applied by hand
  // first.
  SetResolution(UIManager::Instance().referenceResolution);
  // The callback holds a Ref instead of a bare pointer, so a call that comes after this component
  // is gone finds null and does nothing.
  const engine::Ref<DynamicCanvasScaler> self(this);
  subscription_ = UIManager::Instance().eventChangeResolution.Add([self](engine::Vec2 resolution) {
    if (DynamicCanvasScaler* s = self.Get()) s->SetResolution(resolution);
  });
}

void DynamicCanvasScaler::OnDestroy() { UIManager::Instance().eventChangeResolution.Remove(subscription_); }

void DynamicCanvasScaler::SetResolution(engine::Vec2 resolution) {
  if (engine::CanvasScaler* s = scaler.Get()) {
    s->referenceResolution = resolution;
    s->Apply();
  }
}

// Takes the point as a fraction of the screen and multiplies by the rectangle's size: pixel 540 on
// a 1080 wide screen becomes 320 on a 640 wide canvas. Without a rectangle the result is zero.
engine::Vec2 DynamicCanvasScaler::ScreenToCansvasPos(engine::Vec2 screenPos) const {
  const engine::RectTransform* rt = RT.Get();
  if (rt == nullptr) return {};
  const engine::Vec2 size = rt->LocalRect().Size();
  return {screenPos.x / static_cast<float>(engine::Screen::Width()) * size.x,
          screenPos.y / static_cast<float>(engine::Screen::Height()) * size.y};
}

// The input is already a fraction, so {0.5, 0.5} on a 640 by 960 rectangle gives {320, 480}.
engine::Vec2 DynamicCanvasScaler::ViewPortToCansvasPos(engine::Vec2 viewportPos) const {
  const engine::RectTransform* rt = RT.Get();
  if (rt == nullptr) return {};
  const engine::Vec2 size = rt->LocalRect().Size();
  return {viewportPos.x * size.x, viewportPos.y * size.y};
}

float CameraControll::ViewportHeight(int width, int height) {
  // A 1080 by 2400 screen has aspect 0.45, and 0.45 / 0.5625 gives 0.8. The casts matter, as whole
  // number division would give 0 in portrait; the height must not be 0.
  return static_cast<float>(width) / static_cast<float>(height) / TARGET_ASPECT;
}

void CameraControll::OnStart() {
  engine::Camera* cam = _cam.Get();
  if (cam == nullptr) return;
  const float a = ViewportHeight(engine::Screen::Width(), engine::Screen::Height());
  cam->viewport.height = a;
  // Centres the viewport: a height of 0.8 starts at 0.1 and leaves a tenth of the screen free at
  // each end. Heights above 1 give a negative start.
  cam->viewport.y = (1 - a) * 0.5f;
}

// Uses the short and long sides, so turning the screen does not change the result. 1080 by 1920
// gives 0.5625 * 1.5, about 0.84.
float UIEffectScaler::ScaleFor(int width, int height) {
  const auto shortSide = static_cast<float>(std::min(width, height));
  const auto longSide = static_cast<float>(std::max(width, height));
  return shortSide * 960.0f / (longSide * 640.0f);
}

void UIEffectScaler::OnEnable() {
  const float s = ScaleFor(engine::Screen::Width(), engine::Screen::Height());
  std::vector<engine::ParticleSystem*> systems;
  GetEntity().CollectInChildren<engine::ParticleSystem>(systems, false);
  // Sets the scale outright instead of multiplying it, so repeated enabling does not add up.
  for (engine::ParticleSystem* p : systems) p->GetTransform().SetLocalScale({s, s, s});
}

void SupportNotchScreenAnchoredPosition::OnStart() {
  // Has to run before SetPosition, or the moved position would be saved as the original.
  if (const engine::RectTransform* rt = GetEntity().GetRectTransform()) orgAnchoredPosition = rt->AnchoredPosition();
}

void SupportNotchScreenAnchoredPosition::SetPosition() {
  // Only y is replaced; x keeps whatever the layout has given it.
  if (engine::RectTransform* rt = GetEntity().GetRectTransform()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, yPosition});
}

void SupportNotchScreenCanvasScaler::OnStart() {
  // Saved before SetValue overwrites it, for the same reason as the position above.
  if (const auto* s = GetComponent<engine::CanvasScaler>()) orgMathWidthOrHeight = s->matchWidthOrHeight;
}

void SupportNotchScreenCanvasScaler::SetValue() {
  if (auto* s = GetComponent<engine::CanvasScaler>()) s->matchWidthOrHeight = matchWidthOrHeight;
}

engine::RectTransform* SupportCanvasScreenRectTransform::Rect() {
  // Looked up on first use and again whenever the reference has become empty; the result may still
  // be null.
  if (rectTransformComponent.Get() == nullptr) rectTransformComponent = GetEntity().GetRectTransform();
  return rectTransformComponent.Get();
}

void UIHider::OnStart() {
  if (!IsRunningBuild(vorteType)) return;
  for (const auto& image : hideTargetObj) {
    // Switches off the image component alone, so the object and its children stay active.
    if (engine::UiImage* i = image.Get()) i->SetEnabled(false);
  }
}

void UIRepositioner::OnStart() {
  if (!IsRunningBuild(vorteType)) return;
  // Rectangles and offsets are paired by index, and the shorter list ends the loop.
  for (std::size_t i = 0; i < hideTargetObj.size() && i < diff.size(); ++i) {
    if (engine::RectTransform* rt = hideTargetObj[i].Get()) rt->SetAnchoredPosition(rt->AnchoredPosition() + diff[i]);
  }
}

}  // namespace game
