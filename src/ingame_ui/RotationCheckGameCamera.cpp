/*
 * Each update picks the board camera's view size from the window's shape and copies it to the
 * followers, so they all show the same extent.
 */
#include "ingame_ui/RotationCheckGameCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

float RotationCheckGameCamera::NextOrthoSize(float current, DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::FaceUp:
      return PORTRAIT_SIZE;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      // Only the portrait size is exchanged, for 640 x 3.4 / 5.7, about 381.8; another size stays,
      // so repeated updates in landscape change nothing.
      return current == PORTRAIT_SIZE ? LANDSCAPE_SIZE : current;
    default:
      return current;
  }
}

RotationCheckGameCamera::DeviceOrientation RotationCheckGameCamera::WindowOrientation() {
  // Without an area there is no shape to judge, and Unknown keeps the current size.
  if (engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return DeviceOrientation::Unknown;
  return engine::Screen::Portrait() ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}

void RotationCheckGameCamera::OnUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  camera->orthoSize = NextOrthoSize(camera->orthoSize, WindowOrientation());
  for (const engine::Ref<engine::Camera>& ref : followers) {
    if (engine::Camera* follower = ref.Get()) follower->orthoSize = camera->orthoSize;
  }
}

}  // namespace game
