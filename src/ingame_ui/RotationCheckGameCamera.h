#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

// Switches the board camera between its upright and its wide view size as the device turns. A
// desktop window has no device orientation: its shape stands for it (wider than high: landscape).
class RotationCheckGameCamera : public engine::Component {
 public:
  enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

  // The view sizes, in board units: the scene's upright 640 and the wide 640 x 3.4 / 5.7.
  static constexpr float PORTRAIT_SIZE = 640;
  static constexpr float LANDSCAPE_SIZE = 640 * 3.4f / 5.7f;

  // Cameras that keep the board camera's view size (the display's and the effect camera).
  std::vector<engine::Ref<engine::Camera>> followers;

  // The size after one step from `current` for the device's orientation.
  static float NextOrthoSize(float current, DeviceOrientation orientation);
  static DeviceOrientation WindowOrientation();

 protected:
  void OnUpdate() override;
};

}  // namespace game
