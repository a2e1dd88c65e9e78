#pragma once

#include <cstdint>

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class UiImage;
}

namespace game {

class InGameUIBoosterUsingGuide;
class Slot;

// Base of the booster buttons of the level's display and of the pre-boosters of the level-start
// popup: one booster kind, the parts of its button found by name, whether a use may start (else
// the right purchase or connection popup), and the booking of a finished use. No booster spends
// a move.
class Booster : public engine::Component {
 public:
  using BoosterType = game::BoosterType;

  // The layer of the level display's canvas: only its buttons find the guide and let go of a
  // selection when the display cancels boosters.
  static constexpr int UI_IN_GAME_LAYER = 8;

  engine::Ref<engine::UiImage> bgImage;
  engine::Ref<engine::Entity> buttonAdObj;
  engine::Ref<engine::Entity> buttonBuy;
  engine::Ref<engine::Entity> buttonNumberObj;
  engine::Ref<engine::Transform> CenterPosition;
  engine::Ref<InGameUIBoosterUsingGuide> guide;
  engine::Ref<engine::UiImage> itemImage;
  engine::Ref<engine::Entity> selectEffect;
  engine::Ref<engine::Entity> selectFail;
  engine::Ref<engine::Text> TextBoosterCount;
  BoosterType boosterType = BoosterType::Hammer;
  bool mIsTutorial = false;
  // Waiting for the player to pick a cell (a pre-booster: selected).
  bool onSelect = false;
  std::int32_t uiIndex = 0;

  virtual void Caching();
  virtual void ForceStart();
  virtual void UseBooster(bool isTutorial);
  virtual void CancelBooster();
  virtual void UpdateTextBoosterCount();
  virtual void UpdatTextBoosterCountZero();
  bool IsLocked() const { return false; }
  // The kind's reward-item icon.
  engine::SpriteRef GetItemSprite() const;
  void SetImage();
  void SetUiIndex(std::int32_t index) { uiIndex = index; }

  // May a use start: the level's state, then an owned booster, else the connection or purchase
  // popup (and false).
  bool CheckEnableBooster(bool isTutorial);
  // The same without the purchase popups: a pre-booster buys on its own.
  bool CheckEnableBoosterForPreBooster(bool isTutorial);
  // Books a finished use: counts, statistics, the count shown, one board event.
  void CompleteUseBooster();
  engine::Routine EffectSelectFail(engine::Ref<Slot> target);

  std::int32_t OwnedCount() const;

 protected:
  // The device's back key cancels a selection in progress.
  void OnUpdate() override;
  // The refusals that open nothing: the level not playing, busy or decided, the computer's turn,
  // the path already connected.
  static bool LevelRefuses();
  static void Show(const engine::Ref<engine::Entity>& part, bool visible);
  // Shows or hides the display's guide overlay, when this button has one.
  void ShowGuide(bool visible);
  void OnDestroy() override;

 private:
  bool OnInGameBar() const;
  int cancelSubscription_ = 0;
};

}  // namespace game
