#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class Chip;

// Moves whenever something a resting cell reads of the cells below it may differ: a cell's
// gravity, pause or drop lock, what a holder holds, a chip leaving its holder by its despawn;
// and a cell's block, which an idle generator reads.
// (A chip's death moves the engine's death counter, links their own counter.) A resting cell
// that finds it where it left it knows the cells below are as they were. Process-global and
// only ever compared.
struct RestChanges {
  static inline std::uint64_t count = 0;
  static void Note() { ++count; }
};

// A flag of a cell that a resting cell reads: every write moves RestChanges, so no writer can
// forget to.
class RestFlag {
 public:
  constexpr explicit RestFlag(bool value) : value_(value) {}
  RestFlag(const RestFlag&) = default;
  RestFlag& operator=(const RestFlag& other) { return *this = other.value_; }
  RestFlag& operator=(bool value) {
    value_ = value;
    RestChanges::Note();
    return *this;
  }
  operator bool() const { return value_; }  // NOLINT(google-explicit-constructor)

 private:
  bool value_;
};

// The chip a holder holds, as a handle whose every write moves RestChanges.
class HeldChip : public engine::Ref<Chip> {
 public:
  HeldChip() = default;
  HeldChip(const HeldChip&) = default;
  HeldChip& operator=(const HeldChip& other) { return *this = static_cast<const engine::Ref<Chip>&>(other); }
  HeldChip& operator=(const engine::Ref<Chip>& other) {
    engine::Ref<Chip>::operator=(other);
    RestChanges::Note();
    return *this;
  }
  HeldChip& operator=(const Chip* chip) { return *this = engine::Ref<Chip>(chip); }
  HeldChip& operator=(std::nullptr_t) { return *this = engine::Ref<Chip>(); }
  void Reset() { *this = nullptr; }
};

}  // namespace game
