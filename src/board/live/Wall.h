#pragma once

#include "engine/core/Entity.h"

namespace game {

// A wall on the edge between two cells: h on the top edge of (x, y), else on its right edge. It
// cuts the straight link across the edge and the two diagonal links past its ends.
class Wall : public engine::Component {
 public:
  bool h = false;
  int x = 4;
  int y = 3;

  // Applies the wall to the live slots, or destroys the piece when one of its cells has no slot.
  // Applying it again changes nothing.
  void Initialize();
};

}  // namespace game
