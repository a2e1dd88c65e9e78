#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The party step gauge the level popups show: three step marks, a slider whose value is the step
// and a "n/3" label. The popup that makes it calls UnAttack before it destroys it.
class PartyTimeGauge : public engine::Component {
 public:
  static constexpr int MAX_STEP = 3;
  static constexpr const char* OPEN_STATE = "UIPopupGameMessageStart";
  static constexpr float RISE_DELAY_SECONDS = 0.5f;
  static constexpr float FALL_DELAY_SECONDS = 0.7f;
  static constexpr float MOVE_SECONDS = 0.3f;

  struct TimeGaugeItem {
    int id = 0;
    engine::Ref<engine::Entity> targetObj;
    engine::Ref<engine::Entity> objOpen;
    engine::Ref<engine::Entity> objClose;
    engine::Ref<engine::Animator> aniOpen;
    engine::Ref<engine::Entity> particalShield;
    engine::Ref<engine::Entity> particalExplosion;
    engine::Ref<engine::Entity> objItem;
  };

  std::vector<TimeGaugeItem> listGauge;
  engine::Ref<engine::Text> textDesc;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::UiImage> fillImage;
  engine::Ref<engine::Text> txtCnt;
  int _nextId = 0;

  // The step as it stands, with or without the description.
  void Attack(int id, const std::string& color, bool isText);
  // As above with the description shown; the outcome is not read.
  void Attack(int id, bool isSuccess, const std::string& color);
  // From one step to another: a fall waits 0.7 s, a rise 0.5 s and then plays the step's effect.
  void Attack(int prevId, int nextId, const std::string& color);
  // A literal colour with a literal 0 step would otherwise also read as the first form.
  void Attack(int prevId, int nextId, const char* color) { Attack(prevId, nextId, std::string(color)); }
  void SetTargetEffect(int id);
  void NextClearEffectItem();
  void SetGauge(int id);
  // An HTML colour ("#17D200"); anything else leaves the fill as it is.
  void SetGaugeColor(const std::string& text);
  void SetGaugeColor(float r, float g, float b, float a);
  void SetText(bool show);
  void UnAttack();

  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
  static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

 private:
  void SetLabel(int id);
};

}  // namespace game
