#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "ui/framework/PopupCombination.h"

namespace game {

// The second client's promoted game as a large banner on the shared frame; OK opens its store
// page. Without a loaded banner it leaves at once.
class PopupCrossPromotion : public PopupCombination {
 public:
  static constexpr const char* ACCESS_BY = "Corsspromotion Icon";

  engine::Ref<engine::RawImage> ImageBanner;
  bool isPressDownloadButton = false;

  void OnEventOK() override;
  void OnEventClose() override;

 protected:
  void OnStart() override;
};

}  // namespace game
