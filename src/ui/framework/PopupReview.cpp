/*
 * Sets the GoStore flag in the secure store, then opens the store page at UIManager's address.
 */
#include "ui/framework/PopupReview.h"

#include "data/player/PlayerDataManager.h"
#include "services/device/DeviceLinks.h"
#include "ui/framework/UIManager.h"

namespace game {

void PopupReview::OnClickStore() {
  PlayerDataManager::Stores().Secure().SetBool(KEY_GO_STORE, true);
  DeviceLinks::Open(UIManager::StoreURL);
}

}  // namespace game
