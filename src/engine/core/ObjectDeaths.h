#pragma once

#include <cstdint>

namespace engine {

// Moves whenever an object dies, so a holder of weak handles can tell that none of its handles
// can have gone null since it last looked.
std::uint64_t ObjectDeaths();

// The serial the next object made will take: every object made from now on has one at least this.
std::uint64_t NextObjectSerial();

}  // namespace engine
