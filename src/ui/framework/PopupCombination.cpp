#include "ui/framework/PopupCombination.h"

#include "data/server/ServerDataTable.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"

namespace game {

namespace {

// A localised key first, else the literal text; neither leaves the template's text.
void SetTextOf(engine::Text* text, const std::string& key, const std::string& literal) {
  if (text == nullptr) return;
  if (!key.empty()) {
    ServerDataTable::Instance().SetLangValue(text, key);
  } else if (!literal.empty()) {
    text->text = literal;
  }
}

}  // namespace

void PopupCombination::OnCreate() {
  if (!GetEntity().IsActive()) GetEntity().SetActive(true);
}

void PopupCombination::OnStart() {
  PlaceFrame();
  SetTextOf(TextDesc.Get(), keyTextDesc, strDesc);
  Popup::OnStart();
}

void PopupCombination::PlaceFrame() {
  PopupManager& popups = PopupManager::Instance();
  if (popups.PrefabCombinationBG.empty()) return;
  engine::Entity* bg = engine::Templates::Get().Build(popups.PrefabCombinationBG, &GetTransform());
  if (bg == nullptr) return;
  bg->GetTransform().SetLocalPosition({0, 0, 0});
  bg->GetTransform().SetAsFirstSibling();
  frame = bg;
  if (auto* button = bg->GetComponentInChildren<engine::Button>(true)) {
    engine::Entity& close = button->GetEntity();
    if (showCloseButton) {
      button->onClick.AddListener(PopupFrame::Bind<Popup>(*this, &Popup::OnEventClose));
      // Read as they stand now, before the open tween works them out again; the list delay of
      // the frame's own parts is 0, as the frame has none.
      const float delay = tweeningMaxDelay + (ShowOpenCloseTweenEffect ? CLOSE_DELAY_WITH_OPEN_TWEEN
                                                                       : CLOSE_DELAY_WITHOUT_OPEN_TWEEN);
      engine::Transform& t = close.GetTransform();
      const engine::Vec3 scale = t.LocalScale();
      t.SetLocalScale({0, 0, 0});
      engine::tw::Scale(t, scale, CLOSE_POP_TIME).SetEase(engine::Ease::OutBack).SetDelay(delay);
    } else {
      close.SetActive(false);
      popups.DisableBackCloseEvent();
    }
  }
  if (auto* title = bg->GetComponentInChildren<engine::Text>(true)) SetTextOf(title, keyTextTitle, strTitle);
}

}  // namespace game
