#pragma once

#include <string>

#include "engine/core/Entity.h"

namespace game {

// A panel that plays a show clip when shown and a hide clip before it hides. The clip is driven
// by hand on unscaled time, so panels animate while the game is paused (time scale 0).
class CPanel : public engine::Component {
 public:
  // Panel clips running over all panels; page switches wait until it is 0.
  static inline int uiAnimation = 0;

  std::string currentClip;
  // "" shows or hides at once.
  std::string hide;
  std::string show;

  void SetActive(bool a);
  // The per-frame step, also run once when a clip starts; the in-game display extends it and
  // calls this one first.
  virtual void Update();

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Uncount();
  // This panel's clip is counted in uiAnimation.
  bool counted_ = false;
};

}  // namespace game
