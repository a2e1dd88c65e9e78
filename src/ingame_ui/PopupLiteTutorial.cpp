/*
 * Builds the tutorial popup with eight hidden pages, a title, a description and an OK button, and
 * then reveals one page. Build must run first, since SetData works on the pages and labels it
 * stored.
 */
#include "ingame_ui/PopupLiteTutorial.h"

#include <string>

#include "data/content/LocalizingStringManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/analytics/QBSingular.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

namespace {

using F = PopupFrame;

constexpr engine::Vec2 FRAME_SIZE{640, 900};
constexpr engine::Vec2 PAGE_SIZE{520, 420};

}  // namespace

void PopupLiteTutorial::SetData(int tutorialIndex) {
  if (tutorialIndex < 0 || tutorialIndex >= static_cast<int>(ObjTutorailGroups.size())) return;
  // Other pages are not hidden here. That works because Build leaves them all inactive and each
  // open gets a new popup.
  if (engine::Entity* page = ObjTutorailGroups[static_cast<std::size_t>(tutorialIndex)].Get()) page->SetActive(true);
  // Text keys and picture names count from 1: index 0 uses TUTORIAL_TITLE_1 and the picture
  // lite_tutorial_1.
  const std::string number = std::to_string(tutorialIndex + 1);
  const LocalizingStringManager& texts = LocalizingStringManager::Instance();
  texts.SetLangValue(TextTutorialTitle.Get(), "TUTORIAL_TITLE_" + number);
  texts.SetLangValue(TextTutorialDesc.Get(), "TUTORIAL_DESC_" + number);
  // The end of the tutorial is reported when the last page is shown, index 7 of eight, not when OK
  // is pressed.
  if (tutorialIndex == static_cast<int>(ObjTutorailGroups.size()) - 1) QBSingular::Instance().SendSingularEventTutorialEnd();
}

engine::Entity& PopupLiteTutorial::Build(engine::Transform* parent) {
  engine::Entity& root = F::Root(PopupType::PopupLiteTutorial, parent);
  auto& popup = root.AddComponent<PopupLiteTutorial>();
  engine::Entity& frame = F::Panel(root, FRAME_SIZE);
  popup.TextTutorialTitle = &F::Ribbon(frame, "");
  engine::Entity& pages = F::Node("Pages", frame, {0.5f, 1}, PAGE_SIZE, {0, -330});
  for (int i = 0; i < PAGE_COUNT; ++i) {
    engine::Entity& page = F::Fill("Page" + std::to_string(i + 1), pages);
    F::Picture(page, "lite_tutorial_" + std::to_string(i + 1)).raycastTarget = false;
    page.SetActive(false);
    // The order of this list is the tutorial index that SetData takes.
    popup.ObjTutorailGroups.emplace_back(&page);
  }
  engine::Entity& desc = F::Fill("Desc", frame, {60, 170}, {-60, -560});
  auto& text = desc.AddComponent<engine::Text>();
  text.fontSize = 32;
  text.color = F::MESSAGE_COLOUR;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  popup.TextTutorialDesc = &text;
  engine::Entity& ok = F::Button("Button_OK", frame, "popup_button_ok", "OK", {0.5f, 0}, F::BUTTON_SIZE,
                                 {0, F::BUTTON_Y}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  popup.DefaultTweeningButtons = {&ok};
  return root;
}

void PopupLiteTutorial::Register() { PopupTemplates::SetKindTemplate(PopupType::PopupLiteTutorial, Build); }

}  // namespace game
