#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/ObjectCast.h"

#include "engine/core/ObjectDeaths.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t g_nextSerial = 1;
}  // namespace

std::uint64_t NextObjectSerial() { return g_nextSerial; }

std::uint32_t ObjectTable::Register(Object* o) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
    data_ = slots_.data();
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
  ++detail::objectDeaths;
}

std::vector<Object*> ObjectTable::LiveObjects() const {
  std::vector<Object*> out;
  for (const auto& s : slots_) {
    if (s.ptr) out.push_back(s.ptr);
  }
  std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->Serial() < b->Serial(); });
  return out;
}

namespace detail {

namespace {

std::uint32_t NumberType(const std::type_info& type) {
  // Never destroyed, like the cast answers it numbers.
  static auto* numbers = new std::unordered_map<std::type_index, std::uint32_t>();
  auto [it, added] = numbers->try_emplace(std::type_index(type), static_cast<std::uint32_t>(numbers->size() + 1));
  return it->second;
}

// Every object made asks for its type's number, and hashing the type's name costs more than the
// rest of a small component's set-up. A type's info is a static object that never moves, so its
// address finds the number again; two infos of one type (one per shared library) each keep the
// number the name gave them.
struct SeenType {
  const std::type_info* type = nullptr;
  std::uint32_t number = 0;
};
constexpr std::size_t SEEN_TYPES = 64;
constinit SeenType g_seenTypes[SEEN_TYPES]{};

}  // namespace

std::uint32_t TypeIndexOf(const std::type_info& type) {
  SeenType& seen = g_seenTypes[(reinterpret_cast<std::uintptr_t>(&type) / alignof(std::type_info)) % SEEN_TYPES];
  if (seen.type == &type) {
#ifndef NDEBUG
    // The kept number must be the one the name gives.
    if (seen.number != NumberType(type)) std::abort();
#endif
    return seen.number;
  }
  seen = {&type, NumberType(type)};
  return seen.number;
}

CastAnswer& CastAnswerSlot(CastAnswers& answers, std::uint32_t typeIndex) {
  if (typeIndex >= answers.size) {
    std::uint32_t size = std::max<std::uint32_t>(64, answers.size * 2);
    while (size <= typeIndex) size *= 2;
    auto* grown = new CastAnswer[size]();
    std::copy(answers.byType, answers.byType + answers.size, grown);
    delete[] answers.byType;
    answers.byType = grown;
    answers.size = size;
  }
  return answers.byType[typeIndex];
}

void CastMismatch(const std::type_info& from, const std::type_info& to, const Object& o) {
  LogError(std::string("the kept cast from ") + from.name() + " to " + to.name() + " of '" + o.Name() +
           "' (a " + typeid(o).name() + ") differs from dynamic_cast");
  std::abort();
}

}  // namespace detail

void Object::NoteComplete() { typeIndex_ = detail::TypeIndexOf(typeid(*this)); }

Object::Object() : index_(ObjectTable::Get().Register(this)), serial_(g_nextSerial++) {}
Object::Object(std::string name) : Object() { name_ = std::move(name); }
Object::~Object() { ObjectTable::Get().Unregister(index_); }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  World::Current().ScheduleDestroy(obj, delay);
}

}  // namespace engine
