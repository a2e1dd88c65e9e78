/*
 * Drives the overlay that is up while a booster is in use. Buttons are registered first, and their
 * order of registration is the uiIndex by which TurnOnOnlyOneBoosterUI later picks the one to
 * leave pressable. Enabling the overlay hides the count badges, and disabling it makes all live
 * buttons pressable again and restores the badges, so the lock on the other buttons lasts only
 * until the overlay closes.
 */
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"

#include <cmath>

#include "data/player/PlayerDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "pieces/boosters/Booster.h"

namespace game {

namespace {

engine::Entity* Badge(engine::Button& button) {
  engine::Transform* t = button.GetTransform().Find("Button_number");
  return t != nullptr ? &t->GetEntity() : nullptr;
}

}  // namespace

void InGameUIBoosterUsingGuide::RegistBoosterButton(engine::Button* _boosterButton) {
  boosterButtons.emplace_back(_boosterButton);
  registComplete = true;
}

void InGameUIBoosterUsingGuide::SetIconImage(BoosterType boosterType) {
  const auto i = static_cast<std::size_t>(boosterType);
  // The bounds are tested before the element is read, and a missing sprite leaves the current icon
  // in place.
  if (static_cast<int>(boosterType) < 0 || i >= SpriteBoosterIcon.size() || !SpriteBoosterIcon[i]) return;
  for (engine::UiImage* image : {boosterIcon.Get(), boosterIconShadow.Get()}) {
    if (image == nullptr) continue;
    image->sprite = SpriteBoosterIcon[i];
    image->SetNativeSize();
  }
}

void InGameUIBoosterUsingGuide::SetIconEnabled(bool enabled) {
  for (engine::UiImage* image : {boosterIcon.Get(), boosterIconShadow.Get()}) {
    if (image != nullptr) image->SetEnabled(enabled);
  }
}

void InGameUIBoosterUsingGuide::SetBackGround(bool visible) {
  if (engine::Entity* b = bg.Get()) b->SetActive(visible);
}

void InGameUIBoosterUsingGuide::OnEnable() {
  // Until a button has been registered, enabling and disabling the overlay change nothing.
  if (!registComplete) return;
  for (const engine::Ref<engine::Button>& ref : boosterButtons) {
    engine::Button* button = ref.Get();
    if (engine::Entity* badge = button != nullptr ? Badge(*button) : nullptr) badge->SetActive(false);
  }
  const engine::Transform* top = boardTopLocalPositionAboutGuide.Get();
  engine::RectTransform* rt = GetEntity().GetRectTransform();
  // The height is the distance of the marker from its parent's origin: a local y of -320 gives a
  // height of 320.
  if (top != nullptr && rt != nullptr) rt->SetSizeDelta({0, std::fabs(top->LocalPosition().y)});
}

void InGameUIBoosterUsingGuide::OnDisable() {
  if (!registComplete) return;
  // With no shuffle left its badge stays hidden, because the shuffle button shows its price in
  // that place.
  const bool noShuffle = PlayerDataManager::Instance().BoosterCount[static_cast<std::size_t>(BoosterType::Shuffle)] <= 0;
  for (const engine::Ref<engine::Button>& ref : boosterButtons) {
    engine::Button* button = ref.Get();
    if (button == nullptr) continue;
    button->SetInteractable(true);
    const Booster* booster = button->GetEntity().GetComponent<Booster>();
    const bool shuffle = booster != nullptr && booster->boosterType == BoosterType::Shuffle;
    if (engine::Entity* badge = Badge(*button); badge != nullptr && !(shuffle && noShuffle)) badge->SetActive(true);
  }
}

void InGameUIBoosterUsingGuide::TurnOnOnlyOneBoosterUI(int uiIndex) {
  if (engine::UiImage* icon = boosterIcon.Get()) icon->GetEntity().SetActive(true);
  if (engine::Text* text = textGuide.Get()) {
    engine::Transform& t = text->GetTransform();
    engine::Vec3 p = t.LocalPosition();
    // The step changes sign on each call, so x goes from 10 to 10.001 and back to 10 and the text
    // does not drift.
    p.x += static_cast<float>(tempDir) * 0.001f;
    t.SetLocalPosition(p);
    tempDir = -tempDir;
  }
  for (const engine::Ref<engine::Button>& ref : boosterButtons) {
    if (engine::Button* button = ref.Get()) button->SetInteractable(false);
  }
  // An index outside the list leaves all buttons locked until OnDisable unlocks them.
  if (uiIndex < 0 || uiIndex >= static_cast<int>(boosterButtons.size())) return;
  engine::Button* chosen = boosterButtons[static_cast<std::size_t>(uiIndex)].Get();
  if (chosen == nullptr) return;
  chosen->SetInteractable(true);
  if (engine::Entity* ring = circle.Get()) {
    ring->SetActive(true);
    ring->GetTransform().SetPosition(chosen->GetTransform().Position());
  }
}

}  // namespace game
