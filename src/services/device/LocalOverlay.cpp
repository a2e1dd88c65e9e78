/*
 * Assembles simple overlay screens from code: a canvas first, then panels, labels and buttons
 * parented beneath it. A button is itself a panel with a label inside, so the helpers build on one
 * another. They return references, which lets the caller adjust the result.
 */
#include "services/device/LocalOverlay.h"

#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"

namespace game::overlay {

engine::Entity& MakeCanvas(const std::string& name, int sortingOrder) {
  engine::Entity& root = engine::Entity::Create(name, nullptr, true);
  root.MarkPersistent();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  root.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  return root;
}

engine::Entity& MakePanel(engine::Transform& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 at, engine::Color color) {
  engine::Entity& panel = engine::Entity::Create(name, &parent, true);
  engine::RectTransform& rt = *panel.GetRectTransform();
  // With both anchors on one point the rectangle does not stretch with its parent, so the size
  // delta is the panel's actual size.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  panel.AddComponent<engine::UiImage>().color = color;
  return panel;
}

engine::Text& MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize) {
  engine::Entity& label = engine::Entity::Create(name, &parent, true);
  // Anchors at opposite corners plus a zero size delta make the label exactly as large as its
  // parent, whatever that size is.
  label.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  label.GetRectTransform()->SetSizeDelta({0, 0});
  auto& t = label.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.color = engine::Color::White();
  // The label covers the whole of its parent, so as a raycast target it could take the press meant
  // for the button underneath.
  t.raycastTarget = false;
  return t;
}

engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                           engine::Vec2 size, engine::Vec2 at, std::function<void()> onClick) {
  engine::Entity& e = MakePanel(parent, name, {0.5f, 0.5f}, size, at, engine::Color::FromBytes(60, 140, 220));
  auto& button = e.AddComponent<engine::Button>();
  MakeLabel(e.GetTransform(), "Label", label, 40);
  button.onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace game::overlay
