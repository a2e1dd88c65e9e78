#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Routine.h"

namespace game {

// A jittering line between two transforms: the teleport routine draws one from a chip's old slot
// to its new one while the chip passes through.
class Lightning : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE_NAME = "Lightning";
  static constexpr std::string_view FADE_OUT_ANIMATION = "LightningFadeOut";

  engine::Vec3 a;
  engine::Vec3 b;
  std::int32_t bend = 2;
  std::vector<engine::Vec3> bendPoint;
  engine::Color color = engine::Color::White();
  // Fading out; the points stay where they were.
  bool destroing = false;
  float distance = 0.0f;
  engine::Ref<engine::Transform> end;
  // Jitters per second.
  float frequency = 20.0f;
  float lastTime = -100.0f;
  engine::Ref<engine::LineRenderer> line;
  std::string sortingLayer = "Default";
  std::int32_t sortingOrder = 0;
  engine::Ref<engine::Transform> start;

  // A bolt from the content registry under the board's slot group, in front of the board; nullptr
  // when there is no template.
  static Lightning* CreateLightning(std::int32_t bendCount, engine::Transform* from, engine::Transform* to,
                                    engine::Color tint);
  void Remove();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine FadeOut();
  void SetUp();
  bool setUp_ = false;
};

// Registers the "Lightning" template (once per Runtime).
void RegisterLightningTemplate();

}  // namespace game
