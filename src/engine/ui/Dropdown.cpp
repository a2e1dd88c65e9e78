/*
 * Keeps an index into the options and shows its text in the caption. Opening builds two entities
 * under the root canvas: a transparent full-size button that closes on a click, then the list with
 * one button per option. Picking closes the list before setting the value. Both entities sit
 * outside the dropdown's own subtree, so Hide has to remove them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

void Stretch(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}

}  // namespace

void Dropdown::Set(int value, bool notify) {
  // Out-of-range values are clamped (7 among 3 options gives 2), and an empty list gives 0. The
  // caption is refreshed even when the index stays, so edited option texts show.
  int next = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  bool changed = next != value_;
  value_ = next;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.Get();
  if (!caption) return;
  // The options are public and may have shrunk since the value was set; the caption is then
  // emptied.
  bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
  caption->text = valid ? options[static_cast<size_t>(value_)] : std::string();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = GetEntity().FindInParents<Canvas>();
  RectTransform* self = GetEntity().GetRectTransform();
  if (!canvas || !self) return;
  Canvas* root = canvas->RootCanvas();
  RectTransform* rootRect = root->GetEntity().GetRectTransform();
  if (!rootRect) return;
  Ref<Dropdown> me(this);

  // Last children of the root canvas draw over everything in it: first a screen-wide catcher
  // of clicks outside the list, then the list.
  Entity& blocker = Entity::Create("Dropdown Blocker", rootRect, true);
  Stretch(*blocker.GetRectTransform());
  auto& catcher = blocker.AddComponent<UiImage>();
  catcher.color = Color::Clear();
  auto& close = blocker.AddComponent<Button>();
  close.transition = Transition::None;
  close.onClick.AddListener([me]() {
    if (Dropdown* d = me.Get()) d->Hide();
  });
  blocker_ = blocker;

  Vec3 corners[4];
  self->GetWorldCorners(corners);
  // Measured in the root's local space, where the list is placed, so any scale between the two is
  // accounted for.
  Vec2 bottomLeft = rootRect->InverseTransformPoint(corners[0]).XY();
  Vec2 topRight = rootRect->InverseTransformPoint(corners[2]).XY();
  float width = topRight.x - bottomLeft.x;
  float height = itemHeight * static_cast<float>(options.size());
  Rect area = rootRect->LocalRect();
  // Opens above only when the list misses below and fits above. With the area from -640 to 640, a
  // dropdown from -500 to -440 and a height of 180, below reaches -680 but above only -260, so it
  // opens above.
  bool below = bottomLeft.y - height >= area.y || topRight.y + height > area.YMax();

  Entity& list = Entity::Create("Dropdown List", rootRect, true);
  RectTransform& lr = *list.GetRectTransform();
  lr.SetPivot({0, below ? 1.0f : 0.0f});
  lr.SetSizeDelta({width, height});
  lr.SetLocalPosition({bottomLeft.x, below ? bottomLeft.y : topRight.y, 0});
  list.AddComponent<UiImage>().color = listColor;
  list_ = list;

  for (size_t i = 0; i < options.size(); ++i) {
    Entity& item = Entity::Create("Item " + std::to_string(i), &lr, true);
    RectTransform& ir = *item.GetRectTransform();
    ir.SetAnchors({0, 1}, {1, 1});
    ir.SetPivot({0.5f, 1});
    ir.SetSizeDelta({0, itemHeight});
    // Offsets run down from the list's top edge: at height 60, item 2 starts at -120.
    ir.SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item.AddComponent<UiImage>().color = static_cast<int>(i) == value_ ? currentItemColor : itemColor;
    auto& button = item.AddComponent<Button>();
    int index = static_cast<int>(i);
    button.onClick.AddListener([me, index]() {
      if (Dropdown* d = me.Get()) {
        // Closed first, so a value listener finds the dropdown collapsed and may open it again.
        d->Hide();
        d->SetValue(index);
      }
    });
    Entity& label = Entity::Create("Label", &ir, true);
    Stretch(*label.GetRectTransform());
    label.GetRectTransform()->SetOffsetMin({16, 0});
    auto& text = label.AddComponent<Text>();
    text.text = options[i];
    text.fontSize = itemFontSize;
    text.alignment = TextAnchor::MiddleLeft;
    text.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    text.color = itemTextColor;
    text.raycastTarget = false;
  }
}

void Dropdown::Hide() {
  for (Ref<Entity>* r : {&list_, &blocker_}) {
    // Either entity may already be gone or going with its canvas. Resetting both references makes
    // a repeated Hide do nothing.
    if (Entity* e = r->Get(); e && !e->PendingDestroy()) {
      e->SetActive(false);
      Object::Destroy(e);
    }
    r->Reset();
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
