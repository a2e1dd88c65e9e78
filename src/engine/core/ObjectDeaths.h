#pragma once

#include <cstdint>

namespace engine {

// Moves whenever an object dies, so a holder of weak handles can tell that none of its handles
// can have gone null since it last looked. Inline: the board reads it for every cell each frame.
namespace detail {
inline std::uint64_t objectDeaths = 0;
}  // namespace detail
inline std::uint64_t ObjectDeaths() { return detail::objectDeaths; }

// The serial the next object made will take: every object made from now on has one at least this.
std::uint64_t NextObjectSerial();

}  // namespace engine
