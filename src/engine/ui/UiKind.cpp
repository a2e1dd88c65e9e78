/*
 * Answers which interface roles a component's dynamic type plays, as a set of bits, and keeps that
 * answer per type in static tables and per component in its kind cache. The inline Of comes here
 * only while a component's cache is zero: OfFirstLook asks OfType and stores the result, and
 * OfType runs the casts of Classify once for each type it has not met.
 */
#include "engine/ui/UiKind.h"

#include <cassert>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace engine::UiKind {

namespace {

std::uint32_t Classify(const Component& c) {
  std::uint32_t k = 0;
  if (dynamic_cast<const Graphic*>(&c)) k |= GRAPHIC;
  if (dynamic_cast<const Canvas*>(&c)) k |= CANVAS;
  if (dynamic_cast<const CanvasGroup*>(&c)) k |= CANVAS_GROUP;
  if (dynamic_cast<const RectMask*>(&c)) k |= RECT_MASK;
  if (dynamic_cast<const IMeshModifier*>(&c)) k |= MESH_MODIFIER;
  if (dynamic_cast<const ILayoutElement*>(&c)) k |= LAYOUT_ELEMENT;
  if (dynamic_cast<const LayoutGroup*>(&c)) k |= LAYOUT_GROUP;
  if (dynamic_cast<const LayoutElement*>(&c)) k |= LAYOUT_OVERRIDE;
  if (dynamic_cast<const CanvasScaler*>(&c)) k |= CANVAS_SCALER;
  return k;
}

}  // namespace

std::uint32_t OfFirstLook(const Component& c) {
  const std::uint32_t k = OfType(c);
  c.SetKindCache(k | KNOWN);
  return k;
}

std::uint32_t OfType(const Component& c) {
  // A direct-mapped cache in front of the map: a game has a few dozen component types, and this
  // runs for every component of every interface entity each frame. Main thread only.
  struct Slot {
    const std::type_info* type = nullptr;
    std::uint32_t kind = 0;
  };
  static Slot cache[256];
  static std::unordered_map<const std::type_info*, std::uint32_t> kinds;
  const std::type_info* type = &typeid(c);
  // The low four address bits are dropped and the next eight pick the slot: 0x1230 gives 0x23.
  // Types sharing a slot displace each other, and the map then answers without new casts.
  Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255];
  if (slot.type == type) return slot.kind;
  auto it = kinds.find(type);
  std::uint32_t k = it != kinds.end() ? it->second : kinds.emplace(type, Classify(c)).first->second;
  slot = {type, k};
  return k;
}

}  // namespace engine::UiKind
