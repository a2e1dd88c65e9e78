#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Entity.h"
#include "engine/time/Time.h"

namespace animtest {

// A component whose update hooks run whatever a test puts in them, and which records the
// messages it is bound to as "frame:name" (or "frame:name=arg" for an int argument).
class Probe : public engine::Component {
 public:
  std::function<void()> update, late;
  std::vector<std::string> heard;

  void Listen(const std::string& message) {
    BindMessage(message, [this, message](const engine::MessageArg& arg) {
      std::string line = std::to_string(engine::Time::FrameCount()) + ":" + message;
      if (std::holds_alternative<int>(arg.value)) line += "=" + std::to_string(arg.Int());
      heard.push_back(line);
    });
  }

 protected:
  void OnUpdate() override {
    if (update) update();
  }
  void OnLateUpdate() override {
    if (late) late();
  }
};

// A clip that holds the entity's local x at `x`, so a test can tell which clip was sampled last.
inline engine::ClipRef HoldX(const std::string& name, float length, float x,
                             engine::WrapMode mode = engine::WrapMode::Once) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, mode);
  clip->AddKey("", engine::AnimProperty::PositionX, 0, x);
  return clip;
}

}  // namespace animtest
