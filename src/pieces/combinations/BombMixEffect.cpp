#include "pieces/combinations/BombMixEffect.h"

namespace game {

void BombMixEffect::Initialize() {}

}  // namespace game
