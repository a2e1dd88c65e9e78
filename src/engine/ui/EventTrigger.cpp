/*
 * Dispatches events to listeners by type: WantsEvent and Fire both look for an enabled entry of
 * the given type, so a claimed event has an entry to run.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
  triggers.emplace_back();
  triggers.back().eventId = type;
  return triggers.back();
}

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  Entry& e = AddEntry(type);
  e.callback.AddListener(std::move(fn));
  return e;
}

bool EventTrigger::WantsEvent(EventTriggerType type) const {
  for (const auto& e : triggers) {
    if (e.enabled && e.eventId == type) return true;
  }
  return false;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
  // By index: a listener may add entries (the deque keeps the existing ones in place).
  size_t n = triggers.size();
  // The count is taken before any listener runs, so entries added meanwhile wait for the next
  // event; the second bound stops the loop if a listener removes some.
  for (size_t i = 0; i < n && i < triggers.size(); ++i) {
    Entry& e = triggers[i];
    if (e.enabled && e.eventId == type) e.callback.Invoke(data);
  }
}

void EventTrigger::OnSelect() {
  PointerEventData none;
  Fire(EventTriggerType::Select, none);
}

void EventTrigger::OnDeselect() {
  PointerEventData none;
  Fire(EventTriggerType::Deselect, none);
}

}  // namespace engine
