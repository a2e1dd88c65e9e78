#pragma once

#include <cstdint>

#include "engine/time/DateTime.h"

namespace game {

class EventConstants {
 public:
  enum class eEventKey : std::int32_t { EVENTPARTYTIME = 0, HALLOWEEN = 1, SAINTPATRICK = 2 };
};

enum class eServerType : std::int32_t { COMMON = 0, PERSON = 1 };

// The three faces of one event (server settings, player state, lobby icon) answer the same key.
class IEventType {
 public:
  virtual ~IEventType() = default;
  virtual EventConstants::eEventKey KEY() const = 0;
};

// The ticking window of an event's player state.
class ITimeData {
 public:
  virtual ~ITimeData() = default;
  virtual engine::DateTime StartTime() const = 0;
  virtual engine::DateTime EndTime() const = 0;
  virtual double RemainTime() const = 0;
  virtual bool IsReadyTimeTick() const = 0;
  virtual void Tick() = 0;
  virtual void SetStartTime(engine::DateTime time) = 0;
  virtual void SetEndTime(engine::DateTime time) = 0;
  virtual void SetReady(bool ready) = 0;
};

}  // namespace game
