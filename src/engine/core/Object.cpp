#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/ObjectDeaths.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t g_nextSerial = 1;
std::uint64_t g_deaths = 0;
}  // namespace

std::uint64_t ObjectDeaths() { return g_deaths; }

std::uint32_t ObjectTable::Register(Object* o) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].ptr = o;
  return index;
}

void ObjectTable::Unregister(std::uint32_t index) {
  auto& slot = slots_[index];
  slot.ptr = nullptr;
  slot.generation++;
  if (slot.generation == 0) slot.generation = 1;  // 0 marks an empty Ref
  slot.incarnation = 0;
  free_.push_back(index);
  ++g_deaths;
}

std::vector<Object*> ObjectTable::LiveObjects() const {
  std::vector<Object*> out;
  for (const auto& s : slots_) {
    if (s.ptr) out.push_back(s.ptr);
  }
  std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->Serial() < b->Serial(); });
  return out;
}

Object::Object() : index_(ObjectTable::Get().Register(this)), serial_(g_nextSerial++) {}
Object::Object(std::string name) : Object() { name_ = std::move(name); }
Object::~Object() { ObjectTable::Get().Unregister(index_); }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  World::Current().ScheduleDestroy(obj, delay);
}

}  // namespace engine
