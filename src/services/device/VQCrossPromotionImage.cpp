/*
 * Connects a picture widget to the promotion: OnStart registers it, and SetImage is called back
 * once the images have been tried, to show the widget and set its texture. For a banner, SetImage
 * also notifies the lobby.
 */
#include "services/device/VQCrossPromotionImage.h"

#include "services/device/PopupAppQuitCrossPromotion.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

void VQCrossPromotionImage::OnStart() {
  VQCrossPromotion& promotion = VQCrossPromotion::Instance();
  if (engine::Entity* shown = ActiveOrDeactiveGameObject.Get()) shown->SetActive(promotion.IsEnable);
  // Registered even while hidden, because the info reply may still be on its way; SetImage shows
  // the widget later.
  promotion.AddObserver(*this);
}

void VQCrossPromotionImage::SetImage() {
  if (engine::Entity* shown = ActiveOrDeactiveGameObject.Get()) shown->SetActive(true);
  if (engine::RawImage* image = TargetImage.Get()) image->texture = VQCrossPromotion::Instance().GetTexture(Source);
  if (Source != VQXPMSource::Banner) return;
  const SceneControlManager& scenes = SceneControlManager::Instance();
  const bool inLobby = scenes.CurrentSceneType == SceneType::Lobby || scenes.CurrentSceneType == SceneType::Lobby_New;
  if (!inLobby || scenes.IsLoadingScene) return;
  if (SceneLobby* lobby = engine::FindFirst<SceneLobby>()) lobby->CompletedVQCrossProtmotion();
}

void VQCrossPromotionImage::OnClickIcon() {
  Popup* popup = PopupManager::Instance().Open(PopupType::PopupAppQuitCrossPromotion, true);
  // dynamic_cast of a null pointer gives null, so the one test also covers an Open that returns no
  // popup.
  if (auto* quit = dynamic_cast<PopupAppQuitCrossPromotion*>(popup)) quit->_isDontQuit = true;
}

void VQCrossPromotionImage::OnPressDownloadButton() { VQCrossPromotion::Instance().OnPressBanner(Source); }

}  // namespace game
