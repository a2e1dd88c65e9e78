#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"

namespace game {

// The second cross-promotion client: a promoted-app list with an icon for the lobby's promotion
// button and a large banner for the promotion and quit popups. Nothing starts its request, so its
// readers see it as not loaded.
class ZN_main : public engine::Component {
 public:
  static constexpr std::string_view OBJECT_NAME = "CallBannerInofo";
  static constexpr std::string_view LIST_PATH = "/mobile_xpromo/list.php";
  // The largest picture accepted, checked before decoding.
  static constexpr std::size_t MAX_IMAGE_BYTES = std::size_t{2} << 20;

  // The one in the scene, else one made on a persistent object of its own.
  static ZN_main& instance();

  std::string BannerURL;
  engine::TexturePtr ZN_LageBanner;
  engine::TexturePtr ZN_SmallIcon;
  bool isCrossPromotionSuceess = false;
  std::string TargetAppUrl;
  std::string TargetLargeBannerUrl;
  std::string TargetProjectCode;
  std::string TargetSmallIconUrl;

  void OnCreate() override;

  // Whether the quit popup may show the promotion: the list and its large banner have loaded.
  bool HasAppQuitBanner() const { return isCrossPromotionSuceess && ZN_LageBanner != nullptr; }

  // Sends the list request; a null field is left out of the form.
  void callAppInfo(std::optional<std::string> projectCode, std::optional<std::string> display,
                   std::optional<std::string> platform);
  // The list reply's text taken in (a finished, successful reply).
  void OnListReply(const std::string& text);

 private:
  engine::Routine DownloadRoutine();
};

}  // namespace game
