#pragma once

#include <string>

#include "economy/events/AbstractUIIcon.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A slot-machine event's lobby icon: a limited-time ribbon and the time left while the event
// has an end, the bare icon otherwise.
class IconSlotEvent : public AbstractUIIcon {
 public:
  engine::Ref<engine::Entity> objLimit;
  engine::Ref<engine::Text> textRemainTime;

  void Init() override;
  using AbstractUIIcon::Active;
  void Active(const std::string& remainText) override;
};

class IconHalloween final : public IconSlotEvent {
 public:
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::HALLOWEEN; }
};

class IconSaintPatrick final : public IconSlotEvent {
 public:
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::SAINTPATRICK; }
};

// Party time's icon, with an unlimited face for a party without cool-down.
class IconPartyTime final : public AbstractUIIcon {
 public:
  engine::Ref<engine::Entity> objUnLimit;
  engine::Ref<engine::Entity> objLimit;
  engine::Ref<engine::Text> textRemainTime;

  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::EVENTPARTYTIME; }
  void Init() override;
  using AbstractUIIcon::Active;
  void Active(const std::string& remainText) override;
};

}  // namespace game
