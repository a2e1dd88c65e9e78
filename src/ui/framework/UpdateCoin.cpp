/*
 * Writes the player's coin count to its own text after each update, except while
 * UIManager::holdOnUpdateCoin keeps the old number showing.
 */
#include "ui/framework/UpdateCoin.h"

#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

namespace game {

void UpdateCoin::OnStart() { text = GetEntity().GetComponent<engine::Text>(); }

void UpdateCoin::OnLateUpdate() {
  engine::Text* label = text.Get();
  if (label == nullptr || UIManager::holdOnUpdateCoin) return;
  label->text = Utils::GetCurrencyNumberString(PlayerDataManager::Instance().Coin());
}

}  // namespace game
