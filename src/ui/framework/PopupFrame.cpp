/*
 * Builds popup interface parts as entities under a given parent, from plain rectangles up to whole
 * panels. Node and Fill make the rectangle, Picture, Label and Caption put an image or text on it,
 * and Panel, Ribbon, Button and CloseButton combine these. Register stores a recipe for the shared
 * frame, which the template store runs on each build.
 */
#include "ui/framework/PopupFrame.h"

#include "engine/art/ArtCatalog.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

using engine::Entity;
using engine::Vec2;

Entity& PopupFrame::Root(PopupType kind, engine::Transform* parent) {
  Entity& root = Entity::Create(std::string(PopupTemplates::KindName(kind)), parent, true);
  Stretch(root);
  return root;
}

Entity& PopupFrame::Node(std::string name, Entity& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  // Both anchors sit on one point, so the size delta is the size itself and does not follow the
  // parent's size.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

Entity& PopupFrame::Fill(std::string name, Entity& parent, Vec2 offsetMin, Vec2 offsetMax) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  Stretch(e, offsetMin, offsetMax);
  return e;
}

void PopupFrame::Stretch(Entity& e, Vec2 offsetMin, Vec2 offsetMax) {
  engine::RectTransform& rt = *e.GetRectTransform();
  // Anchors on two opposite corners tie the rectangle to the parent's size, so zero offsets fill
  // it exactly.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin(offsetMin);
  rt.SetOffsetMax(offsetMax);
}

engine::UiImage& PopupFrame::Picture(Entity& e, std::string_view art, bool sliced) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = engine::ArtCatalog::Get().Sprite(art);
  if (sliced) image.type = engine::UiImage::Type::Sliced;
  return image;
}

engine::Text& PopupFrame::Caption(Entity& parent, std::string name, std::string text, int size, engine::Color colour,
                                  engine::Vec2 anchor, engine::Vec2 boxSize, engine::Vec2 position,
                                  engine::TextAnchor align, bool bold) {
  Entity& box = Node(std::move(name), parent, anchor, boxSize, position);
  auto& label = box.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.color = colour;
  label.alignment = align;
  label.raycastTarget = false;
  // The text may shrink from `size` down to 12, so `size` should be at least 12 to keep the range
  // valid.
  label.bestFit = true;
  label.minSize = 12;
  label.maxSize = size;
  return label;
}

engine::Text& PopupFrame::Label(Entity& parent, std::string name, std::string text, int size, bool bold,
                                engine::Color colour) {
  Entity& e = Fill(std::move(name), parent);
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Labels lie over buttons, so they must not catch the click meant for the button below.
  label.raycastTarget = false;
  return label;
}

Entity& PopupFrame::Panel(Entity& root, Vec2 size, Vec2 position) {
  Entity& frame = Node("Frame", root, {0.5f, 0.5f}, size, position);
  Picture(frame, "popup_frame", true);
  return frame;
}

engine::Text& PopupFrame::Ribbon(Entity& frame, std::string title) {
  // The anchor is the middle of the panel's top edge. With a centred pivot the 100 high ribbon
  // reaches 44 above that edge and 56 below it.
  Entity& ribbon = Node("TitleBar", frame, {0.5f, 1}, RIBBON_SIZE, {0, -6});
  Picture(ribbon, "popup_ribbon", true);
  engine::Text& text = Label(ribbon, "Title", std::move(title), 40, true, TITLE_COLOUR);
  text.bestFit = true;
  text.minSize = 20;
  text.maxSize = 40;
  text.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  return text;
}

Entity& PopupFrame::Button(std::string name, Entity& parent, std::string_view art, std::string caption, Vec2 anchor,
                           Vec2 size, Vec2 position, Action press, engine::Text** captionOut) {
  Entity& e = Node(std::move(name), parent, anchor, size, position);
  Picture(e, art, true);
  auto& button = e.AddComponent<engine::Button>();
  // Asking for captionOut makes the label even when the caption is empty, so the caller can fill
  // it in later.
  if (!caption.empty() || captionOut != nullptr) {
    engine::Text& label = Label(e, "Label", std::move(caption), 40, true, TITLE_COLOUR);
    if (captionOut != nullptr) *captionOut = &label;
  }
  // An empty action adds no listener; a caller can still add its own to onClick.
  if (press) button.onClick.AddListener(std::move(press));
  return e;
}

Entity& PopupFrame::CloseButton(Entity& frame, Action press) {
  Entity& close = Node("Button_Close", frame, {1, 1}, CLOSE_SIZE, {-20, -20});
  Picture(close, "popup_button_close");
  auto& button = close.AddComponent<engine::Button>();
  if (press) button.onClick.AddListener(std::move(press));
  return close;
}

void PopupFrame::Register() {
  engine::Templates& templates = engine::Templates::Get();
  if (templates.Has(COMBINATION_BG)) return;
  // The recipe captures nothing and makes a new frame on each build, so popups do not share one.
  templates.Add(std::string(COMBINATION_BG), [](engine::Transform* parent) -> Entity& {
    Entity& root = Entity::Create(std::string(COMBINATION_BG), parent, true);
    Stretch(root);
    Entity& frame = Panel(root);
    // The combination popup wires the button and fills the title when it starts.
    CloseButton(frame, {});
    // PopupCombination finds the title as the first text under the frame, so a text added before
    // the ribbon would receive the title instead.
    Ribbon(frame, "");
    return root;
  });
}

}  // namespace game
