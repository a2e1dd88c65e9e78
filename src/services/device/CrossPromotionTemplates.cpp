/*
 * Builds the entity trees of two cross-promotion popups and registers their builders with
 * PopupTemplates by popup type. A builder makes the root, adds the popup component to it, then
 * hangs the picture and buttons below and stores references to them in the component's fields.
 * Presses are bound to methods of that same component, so it has to exist before the controls are
 * made.
 */
#include "services/device/CrossPromotionTemplates.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "services/device/PopupAppQuitCrossPromotion.h"
#include "services/device/PopupCrossPromotion.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Vec2 QUIT_FRAME_SIZE{620, 820};
// The picture is 100 units narrower and 260 shorter than the quit frame, which leaves room for the
// ribbon and the OK button.
constexpr Vec2 PICTURE_SIZE{520, 560};
constexpr Vec2 BANNER_SIZE{520, 300};

Entity& Root(PopupType type, engine::Transform* parent) {
  Entity& root = F::Root(type, parent);
  return root;
}

// A picture that is also a button: a press on the promotion's picture is a press on download.
engine::RawImage& PressablePicture(Entity& parent, const char* name, Vec2 size, Vec2 position, F::Action press) {
  Entity& node = F::Node(name, parent, {0.5f, 0.5f}, size, position);
  auto& image = node.AddComponent<engine::RawImage>();
  // The button sits on the same entity as the image, so the picture itself is the press area. The
  // image is what gets returned, because the popup later swaps its texture.
  node.AddComponent<engine::Button>().onClick.AddListener(std::move(press));
  return image;
}

Entity& BuildAppQuitCrossPromotion(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupAppQuitCrossPromotion, parent);
  auto& popup = root.AddComponent<PopupAppQuitCrossPromotion>();
  Entity& frame = F::Panel(root, QUIT_FRAME_SIZE);
  F::Ribbon(frame, "More Games");
  popup.ImageCrossPromotion = &PressablePicture(frame, "ImageCrossPromotion", PICTURE_SIZE, {0, 40},
                                                F::Bind(popup, &PopupAppQuitCrossPromotion::OnPressDownload));
  // OnEventOK is virtual, so a call through this base-class member pointer still reaches the
  // popup's override, which chooses between closing and quitting.
  Entity& ok = F::Button("Button_OK", frame, "popup_button_ok", "OK", {0.5f, 0}, F::BUTTON_SIZE, {0, F::BUTTON_Y},
                         F::Bind<Popup>(popup, &Popup::OnEventOK));
  popup.DefaultTweeningButtons = {&ok};
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return root;
}

Entity& BuildCrossPromotion(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupBrenvoltCrossPromotion, parent);
  auto& popup = root.AddComponent<PopupCrossPromotion>();
  popup.showCloseButton = true;
  popup.strTitle = "More Games";
  // The banner and the Download button below share one handler, so pressing either has the same
  // effect. No panel is built here: the parts hang directly on the root.
  popup.ImageBanner = &PressablePicture(root, "ImageBanner", BANNER_SIZE, {0, 40},
                                        F::Bind<Popup>(popup, &Popup::OnEventOK));
  Entity& ok = F::Button("Button_Download", root, "popup_button_ok", "Download", {0.5f, 0.5f}, F::BUTTON_SIZE,
                         {0, -180}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  popup.DefaultTweeningButtons = {&ok};
  return root;
}

}  // namespace

void CrossPromotionTemplates::Register() {
  PopupTemplates::SetKindTemplate(PopupType::PopupAppQuitCrossPromotion, BuildAppQuitCrossPromotion);
  PopupTemplates::SetKindTemplate(PopupType::PopupBrenvoltCrossPromotion, BuildCrossPromotion);
}

}  // namespace game
