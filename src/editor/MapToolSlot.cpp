/*
 * Ties a cell to its board position and parent entity.
 */
#include "editor/MapToolSlot.h"

namespace game {

MapToolSlot::MapToolSlot(BoardPosition pos, engine::Entity& parent) : boardPosition(pos), objParent(&parent) {}

}  // namespace game
