#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "services/device/VQCrossPromotion.h"

namespace game {

// A widget showing one of the promotion's images: hidden while no promotion runs, filled once
// the images are cached. A banner in the lobby tells the lobby to place its banner row.
class VQCrossPromotionImage : public IVQCrossPromotionObserver {
 public:
  VQXPMSource Source = VQXPMSource::Icon;
  engine::Ref<engine::Entity> ActiveOrDeactiveGameObject;
  engine::Ref<engine::RawImage> TargetImage;

  void OnStart() override;
  void SetImage() override;
  void OnClickIcon();
  void OnPressDownloadButton();
};

// Asks for the promotion when it is first enabled (a scene without the first scene's start).
class VQCrossPromotionDemo : public engine::Component {
 public:
  void OnStart() override { VQCrossPromotion::Instance().LoadData(); }
};

}  // namespace game
