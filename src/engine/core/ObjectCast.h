#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

namespace detail {

// What dynamic_cast answers for one dynamic type: not yet asked, no, or yes at a byte offset from
// the source pointer. For one complete type the offset of each of its subobjects is fixed, so one
// answer stands for every object of that type.
struct CastAnswer {
  std::int32_t state = 0;  // 0 unknown, 1 no, 2 yes
  std::int32_t offset = 0;
};

// Trivially destructible and constant-initialised: casts may run in destructors of objects that
// globals hold at exit, after ordinary statics are gone.
struct CastAnswers {
  CastAnswer* byType = nullptr;
  std::uint32_t size = 0;
};
template <class From, class To>
inline constinit CastAnswers castAnswers{};

// Dense numbers from 1 for dynamic types, in the order first seen.
std::uint32_t TypeIndexOf(const std::type_info& type);
// Makes room for `typeIndex` and returns its answer.
CastAnswer& CastAnswerSlot(CastAnswers& answers, std::uint32_t typeIndex);
[[noreturn]] void CastMismatch(const std::type_info& from, const std::type_info& to, const Object& o);

template <class T, class From>
T* ApplyAnswer(From* o, const CastAnswer& a) {
  if (a.state != 2) return nullptr;
  using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(o) + a.offset);
}

}  // namespace detail

// dynamic_cast<T*>(o) for an object, an entity or a component, answered after the first time for
// each dynamic type from a kept table instead of a walk of the type's bases (component look-ups
// run thousands of times a frame). An object not yet complete or being destroyed has no type
// index and takes dynamic_cast itself, since its dynamic type changes meanwhile.
template <class T, class From>
T* ObjectCast(From* o) {
  static_assert(std::is_base_of_v<Object, std::remove_cv_t<From>>);
  using To = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<To, std::remove_cv_t<From>>) {
    return o;
  } else {
    if (!o) return nullptr;
    const std::uint32_t ti = o->TypeIndex();
    if (ti == 0) return dynamic_cast<T*>(o);
    detail::CastAnswers& answers = detail::castAnswers<std::remove_cv_t<From>, To>;
    T* result;
    if (ti < answers.size && answers.byType[ti].state != 0) {
      result = detail::ApplyAnswer<T>(o, answers.byType[ti]);
    } else {
      T* full = dynamic_cast<T*>(o);
      detail::CastAnswer& slot = detail::CastAnswerSlot(answers, ti);
      if (full) {
        slot.offset = static_cast<std::int32_t>(reinterpret_cast<const char*>(full) - reinterpret_cast<const char*>(o));
        slot.state = 2;
      } else {
        slot.state = 1;
      }
      return full;
    }
#ifndef NDEBUG
    // The kept answer must be what the language's cast says of this very object.
    if (result != dynamic_cast<T*>(o)) detail::CastMismatch(typeid(From), typeid(T), *o);
#endif
    return result;
  }
}

}  // namespace engine
