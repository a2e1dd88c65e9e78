#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class CanvasScaler;
class UiImage;
}  // namespace engine

namespace game {

// The maker's build codes; a layout holder acts only in the build whose code
// (VorteGameSettings::VQCrossPromotionAppID) it lists.
enum class VORTE_TYPE {
  CHF,
  CHG,
  CHA,
  CHO,
  CHC,
  CHK,
  CHJ,
  CHT,
  CHE,
  CHS,
  CHR,
  CHB,
};
// The code's name ("CHF").
std::string_view VorteTypeName(VORTE_TYPE type);
// Whether one of the codes is the running build's.
bool IsRunningBuild(const std::vector<VORTE_TYPE>& codes);

// Gives the canvas scaler on its object the interface manager's reference resolution and follows
// its changes; converts screen and viewport points into canvas positions.
class DynamicCanvasScaler : public engine::Component {
 public:
  engine::Ref<engine::CanvasScaler> scaler;
  engine::Ref<engine::RectTransform> RT;

  void SetResolution(engine::Vec2 resolution);
  // Pixels to the canvas rectangle's units, from its bottom-left corner.
  engine::Vec2 ScreenToCansvasPos(engine::Vec2 screenPos) const;
  engine::Vec2 ViewPortToCansvasPos(engine::Vec2 viewportPos) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int subscription_ = 0;
};

// Makes the entity an interface canvas that scales with the reference resolution (half by
// width, half by height); drawn by the camera when one is given, over every camera otherwise.
engine::Canvas& AddFittedCanvas(engine::Entity& entity, engine::Camera* camera);

// Letterboxes a camera to a 9:16 portrait aspect: a narrower screen gets bars above and below.
// A wider one gets a viewport taller than the screen (not clamped).
class CameraControll : public engine::Component {
 public:
  static constexpr float TARGET_ASPECT = 0.5625f;
  engine::Ref<engine::Camera> _cam;

  // The viewport's height fraction for a screen.
  static float ViewportHeight(int width, int height);

 protected:
  void OnStart() override;
};

// Scales the particle effects below it by the screen's aspect: 1 on a 2:3 screen.
class UIEffectScaler : public engine::Component {
 public:
  static float ScaleFor(int width, int height);

 protected:
  void OnEnable() override;
};

// Hold the values of a layout for screens with a notch; no screen counts as one
// (UIManager::IsNotchScreen), so they keep the authored layout.
class SupportNotchScreenAnchoredPosition : public engine::Component {
 public:
  bool SupportOrientation = false;
  float yPosition = 0;
  engine::Vec2 orgAnchoredPosition{};
  bool isNotchScreen = false;
  bool isPortraitView = true;

  void SetPosition();

 protected:
  void OnStart() override;
};

class SupportNotchScreenCanvasScaler : public engine::Component {
 public:
  bool SupportOrientation = false;
  float matchWidthOrHeight = 0;
  float orgMathWidthOrHeight = 0;
  bool isNotchScreen = false;
  bool isPortraitView = true;

  void SetValue();

 protected:
  void OnStart() override;
};

// Layout holders without behaviour beyond the cached rectangle.
class SupportCanvasScreenRectTransform : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransformComponent;
  engine::Vec2 anchoredPosition{};
  engine::Vec2 sizeDelta{};
  engine::Vec3 localScale{1, 1, 1};

  engine::RectTransform* Rect();
};

class SupportCanvasScreenAnchoredPositionY : public engine::Component {
 public:
  float yPosition = 0;
};

// Hides listed images in the builds it lists.
class UIHider : public engine::Component {
 public:
  std::vector<VORTE_TYPE> vorteType;
  std::vector<engine::Ref<engine::UiImage>> hideTargetObj;

 protected:
  void OnStart() override;
};

// Moves listed rectangles in the builds it lists.
class UIRepositioner : public engine::Component {
 public:
  std::vector<VORTE_TYPE> vorteType;
  std::vector<engine::Ref<engine::RectTransform>> hideTargetObj;
  std::vector<engine::Vec2> diff;

 protected:
  void OnStart() override;
};

}  // namespace game
