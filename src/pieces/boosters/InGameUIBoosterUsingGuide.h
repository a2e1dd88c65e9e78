#pragma once

#include <vector>

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The overlay shown while the player aims a selected booster: it darkens the display, shows the
// booster's icon and a guide text, leaves only that booster's button pressable and rings it.
class InGameUIBoosterUsingGuide : public engine::Component {
 public:
  engine::Ref<engine::Entity> bg;
  engine::Ref<engine::Transform> boardTopLocalPositionAboutGuide;
  std::vector<engine::Ref<engine::Button>> boosterButtons;
  engine::Ref<engine::UiImage> boosterIcon;
  engine::Ref<engine::UiImage> boosterIconShadow;
  engine::Ref<engine::Entity> circle;
  bool registComplete = false;
  // Indexed by booster kind.
  std::vector<engine::SpriteRef> SpriteBoosterIcon;
  int tempDir = 1;
  engine::Ref<engine::Text> textGuide;

  void RegistBoosterButton(engine::Button* _boosterButton);
  // A kind without an icon (or outside the list) changes nothing.
  void SetIconImage(BoosterType boosterType);
  void SetIconOn() { SetIconEnabled(true); }
  void SetIconOff() { SetIconEnabled(false); }
  void SetBackGroundOn() { SetBackGround(true); }
  void SetBackGroundOff() { SetBackGround(false); }
  void TurnOnOnlyOneBoosterUI(int uiIndex);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetIconEnabled(bool enabled);
  void SetBackGround(bool visible);
};

}  // namespace game
