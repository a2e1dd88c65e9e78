#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

struct ResIDFA {
  int id = 0;
  std::string app_name;
  int status = 0;
};

struct Localized {
  std::string IndexName;
  std::string US;
  std::string KR;
  std::string CN_T;
  std::string CN_S;
  std::string JP;
  std::string DE;
};

struct LocalizedList {
  std::vector<Localized> localizedTemp;
};

// The device's tracking-authorisation service as the prompt asks it. The local stand-in answers
// the status a test sets and records what is asked of it.
class TrackingAuthorization {
 public:
  enum class Status { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

  Status status = Status::NOT_DETERMINED;
  int registrations = 0;
  std::optional<int> conversionValue;

  void RegisterAppForAdNetworkAttribution() { ++registrations; }
  void UpdateConversionValue(int value) { conversionValue = value; }

  // The process's service; tests may install their own (nullptr goes back to the default).
  static TrackingAuthorization& Current();
  static void Install(TrackingAuthorization* service);
};

// The iOS pre-prompt for the tracking permission. On this platform the device is never an iOS 14
// device, so ShowIDFA answers true at once.
class ManagerIDFA : public engine::Component {
 public:
  static constexpr std::string_view CHECK_PATH = "/common/ios_idfa_status";
  static constexpr std::string_view SETTINGS_URL = "app-settings:root=NOTIFICATIONS_ID";
  static constexpr std::string_view TEXT_RESOURCE = "IDFA_Localized";

  bool useServerCheck = true;
  bool useAutoPopup = true;
  std::string stuidoID = "kx";
  std::string projectID;
  engine::Ref<engine::Entity> popup;
  engine::Ref<engine::Button> buttonGoSetting;
  engine::Ref<engine::Button> buttonCancel;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtDesc;
  engine::Ref<engine::Text> txtGoSetting;
  engine::Ref<engine::Text> txtCancel;
  std::function<void(bool)> OnCallBackResult;
  std::vector<Localized> localizedList;
  std::map<std::string, Localized, std::less<>> localizedDic;
  bool isIos14 = false;
  // The device language's name or locale, as GlobalSetting gives it.
  std::string langType;
  std::optional<ResIDFA> resIdfa;

  // The last one created, held weakly: a destroyed prompt is never answered through.
  static ManagerIDFA* instance() { return instance_.Get(); }

  static void ShowIDFA(const std::function<void(bool)>& callback);
  static void ShowPopup();
  static bool IsIos14();

  void OnCreate() override;
  void Action();
  void SendCallBack(bool value);
  void MoveSetting();
  void ClosePopup();
  void RequestAuthorization() {}
  bool CheckVersionIOS14() const { return false; }

  // The server check; with no common server configured nothing is sent and resIdfa stays empty.
  engine::Routine ServerCheckRoutine();
  // The server's answer; an empty text leaves resIdfa empty.
  void TakeServerReply(const std::string& text);
  // Reads the texts from their resource (a LocalizedList in JSON); false when it is absent or
  // does not parse.
  bool ImportTexts(std::string_view resourceText);
  std::string GetIdfaLocalText(std::string_view key) const;
  void RefreshTextUI();

 private:
  static inline engine::Ref<ManagerIDFA> instance_;
};

}  // namespace game
