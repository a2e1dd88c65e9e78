#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/render/Font.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

// The common server's answer whether this application must ask the player's age.
struct POPUP_SHOWN_STATUS {
  int popup_on_android = 0;
  int popup_on_ios = 0;
  std::string string_en;
  std::string string_kr;

  static engine::Result<POPUP_SHOWN_STATUS> Parse(std::string_view text);
};

// The families-policy age gate: asks the common server whether to ask the player's age, asks it
// in the device's language when it must, stores it, and passes (raising its accept event and
// destroying itself). It asks at most once a run; a stored age grows by the calendar years since.
class PopupVQGoogleFamiliesPolicy : public engine::Component {
 public:
  static constexpr std::string_view CHECK_PATH = "/common/gg_family";
  static constexpr std::string_view KEY_AGES = "HQNX_Ages";
  static constexpr std::string_view KEY_INPUTTED_YEAR = "HQNX_InputtedYear";
  // The answers of the common server's popup_on_android.
  static constexpr int ASK = 1;
  static constexpr int ASK_AFTER_FIRST_RUN = 3;

  std::string StudioID = "kx";
  std::string ProjectID = "0";
  // The maker's policy pages (paths "/pp.html" and "/ts.html"); empty: the links open nothing.
  std::string URLOutLinkForPP;
  std::string URLOutLinkForTS;
  engine::FontPtr CustomFont;
  engine::FontPtr CustomKoreanFont;
  engine::FontPtr CustomJapaneseFont;
  engine::Ref<engine::Entity> ObjView;
  engine::Ref<engine::Text> TextInputAge;
  engine::Ref<engine::Text> TextDesc;
  engine::Ref<engine::Text> TextButtonAccept;
  engine::Ref<engine::Button> ButtonAccept;
  std::function<void()> acceptEvent;

  static int Age() { return age; }
  static inline bool ShowPopup = false;

  void OnStart() override;
  void OnInputAgeChanged(const std::string& text);
  void OnPressAccept();
  void OnPressOutLinkPP();
  void OnPressOutLinkTS();

  // The gate's view on the popups' shared framed panel, hidden, with a sample host that
  // continues nothing.
  static PopupVQGoogleFamiliesPolicy& Build(engine::Transform* parent);

 private:
  static inline int age = 0;
  engine::Routine ServerCheckRoutine(bool onlyValueCheck);
  void ShowQuestion();
  void Pass();
};

// The gate's sample host: its accept handler continues nothing.
class SampleVQGoogleFamiliesPolicy : public engine::Component {
 public:
  void OnPressAgeAskAccpet() {}
};

}  // namespace game
