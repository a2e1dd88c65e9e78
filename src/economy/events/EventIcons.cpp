/*
 * Fills and shows the event icons. On Init, an icon whose event has no time limit activates at
 * once; a timed one only puts up its limited-time ribbon and waits for a call of Active with the
 * text of the time left.
 */
#include "economy/events/EventIcons.h"

#include "engine/ui/Text.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

void SetRemain(const engine::Ref<engine::Text>& text, const std::string& remain) {
  if (engine::Text* t = text.Get()) t->text = remain;
}

}  // namespace

void IconSlotEvent::Init() {
  AbstractUIIcon::Init();
  if (IsTimeEvent()) {
    Show(objLimit, true);
    return;
  }
  Show(objLimit, false);
  Active();
}

void IconSlotEvent::Active(const std::string& remainText) {
  // The text goes in first, so the icon does not appear with an old time.
  SetRemain(textRemainTime, remainText);
  Active();
}

void IconPartyTime::Init() {
  AbstractUIIcon::Init();
  Show(objUnLimit, !IsTimeEvent());
  Show(objLimit, IsTimeEvent());
  if (!IsTimeEvent()) Active();
}

void IconPartyTime::Active(const std::string& remainText) {
  SetRemain(textRemainTime, remainText);
  Active();
}

}  // namespace game
