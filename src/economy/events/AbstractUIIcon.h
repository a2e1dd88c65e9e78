#pragma once

#include <string>

#include "economy/events/EventConstants.h"
#include "engine/core/Entity.h"

namespace game {

// The lobby icon of one limited-time event. The base shows and hides its object; the events'
// icons add what they draw.
class AbstractUIIcon : public engine::Component, public IEventType {
 public:
  // Whether the icon shows a remaining time.
  virtual bool IsTimeEvent() const { return isTimeEvent_; }
  virtual void IsTimeEvent(bool value) { isTimeEvent_ = value; }
  virtual void SetTimeEvent(bool value) { IsTimeEvent(value); }
  virtual void Active(double /*remainTime*/) {}
  virtual void Active(const std::string& /*remainText*/) {}
  virtual void Init() {}
  // Each changes the object only when it is not yet in that state in the hierarchy, so an icon
  // refreshed every tick is not enabled or disabled again each time.
  virtual void Active();
  virtual void DeActive();

 private:
  bool isTimeEvent_ = false;
};

}  // namespace game
