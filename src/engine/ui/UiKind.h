#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/core/Entity.h"

namespace engine {

// What a component is to the interface, worked out once per dynamic type: the canvas walk, mesh
// building and layout look at every component of every entity each frame, and a dynamic_cast
// per look was most of their time.
namespace UiKind {
inline constexpr std::uint32_t GRAPHIC = 1u << 0;
inline constexpr std::uint32_t CANVAS = 1u << 1;
inline constexpr std::uint32_t CANVAS_GROUP = 1u << 2;
inline constexpr std::uint32_t RECT_MASK = 1u << 3;
inline constexpr std::uint32_t MESH_MODIFIER = 1u << 4;
inline constexpr std::uint32_t LAYOUT_ELEMENT = 1u << 5;
inline constexpr std::uint32_t LAYOUT_GROUP = 1u << 6;
inline constexpr std::uint32_t LAYOUT_OVERRIDE = 1u << 7;  // the LayoutElement component
inline constexpr std::uint32_t CANVAS_SCALER = 1u << 8;

// Marks a component's kind cache as worked out (a component may be of no kind at all).
inline constexpr std::uint32_t KNOWN = 1u << 31;

// Worked out from the dynamic type (as it stands now, also inside a constructor or destructor).
std::uint32_t OfType(const Component& c);
// The first look at a component: works its kind out and keeps it on the component.
std::uint32_t OfFirstLook(const Component& c);

// Read from the component's own cache after the first look: a component's dynamic type is fixed
// once it is made. Inline, as the interface's walks ask it of every component they pass.
inline std::uint32_t Of(const Component& c) {
  if (const std::uint32_t known = c.KindCache()) {
    // The debug and sanitizer builds check that the component's type still gives what was kept.
    assert((known & ~KNOWN) == OfType(c));
    return known & ~KNOWN;
  }
  return OfFirstLook(c);
}

// The first component of the given kind (any state), cast to T; T must match the kind.
template <class T>
T* Find(const Entity& e, std::uint32_t kind) {
  for (const auto& c : e.Components()) {
    if (!(Of(*c) & kind)) continue;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c.get());
    else return dynamic_cast<T*>(c.get());
  }
  return nullptr;
}

// Whether any component of the entity has the kind.
inline bool Has(const Entity& e, std::uint32_t kind) {
  for (const auto& c : e.Components()) {
    if (Of(*c) & kind) return true;
  }
  return false;
}

}  // namespace UiKind
}  // namespace engine
