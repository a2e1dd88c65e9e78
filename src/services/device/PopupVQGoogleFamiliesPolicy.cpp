/*
 * Decides whether the player must be asked their age, and asks when needed. OnStart loads the
 * stored age and starts the server routine, which either passes at once through OnPressAccept or
 * shows the question. Typing updates the age and the accept button; pressing it saves the answer,
 * raises acceptEvent and destroys the gate. The age and ShowPopup are static, so they outlive the
 * gate object, and ShowPopup also tells OnPressAccept whether there is anything to save.
 */
#include "services/device/PopupVQGoogleFamiliesPolicy.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/VorteGameSettings.h"
#include "engine/art/ArtCatalog.h"
#include "engine/codec/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/time/DateTime.h"
#include "engine/ui/UiImage.h"
#include "services/analytics/AppEventManager.h"
#include "services/device/DeviceLinks.h"
#include "ui/framework/PopupFrame.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Vec2 GATE_FRAME_SIZE{620, 760};
constexpr Vec2 FIELD_SIZE{260, 90};
constexpr Vec2 LINK_SIZE{250, 70};
constexpr Vec2 ACCEPT_SIZE{460, 100};

engine::KeyValueStore& Settings() { return PlayerDataManager::Stores().Plain(); }

// The device's local calendar year (the engine's clock, so tests move it).
int ThisYear() { return engine::DateTime::Now().Year(); }

// The whole text as a decimal integer, else 0.
int ReadInteger(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of a number, so "12a" ends early, and
  // a value beyond int sets ec; both give 0. A leading minus is accepted: "-5" reads as -5, and
  // the caller's age > 0 test is what keeps the button off.
  return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

}  // namespace

engine::Result<POPUP_SHOWN_STATUS> POPUP_SHOWN_STATUS::Parse(std::string_view text) {
  auto json = engine::codec::ParseJson(text);
  if (!json.Ok()) return engine::Error{"age-gate reply: " + json.ErrorText()};
  if (!json->is_object()) return engine::Error{"age-gate reply: not a JSON object"};
  POPUP_SHOWN_STATUS status;
  engine::codec::ReadField(*json, "popup_on_android", status.popup_on_android);
  engine::codec::ReadField(*json, "popup_on_ios", status.popup_on_ios);
  engine::codec::ReadField(*json, "string_en", status.string_en);
  engine::codec::ReadField(*json, "string_kr", status.string_kr);
  return status;
}

void PopupVQGoogleFamiliesPolicy::OnStart() {
  if (Entity* view = ObjView.Get()) view->SetActive(false);
  ShowPopup = false;
  age = Settings().GetInt(KEY_AGES, 0);
  bool onlyValueCheck = false;
  if (age != 0) {
    const int year = ThisYear();
    // An age of 10 saved in 2020 reads as 13 in 2023. A missing year falls back to the current one
    // and adds 0, and the max keeps a clock set back from making the player younger.
    age += std::max(0, year - Settings().GetInt(KEY_INPUTTED_YEAR, year));
    onlyValueCheck = true;
  }
  StartRoutine(ServerCheckRoutine(onlyValueCheck));
}

// ShowPopup is still false from OnStart here and only a 2xx reply that parses can raise it, so an
// empty server address, a failed request or an unreadable reply lets the player through without a
// question.
engine::Routine PopupVQGoogleFamiliesPolicy::ServerCheckRoutine(bool onlyValueCheck) {
  const std::string& server = VorteGameSettings::CommonServerURL;
  if (!server.empty()) {
    engine::FormFields form;
    form.emplace_back("studio_id", StudioID);
    form.emplace_back("app_id", ProjectID);
    engine::HttpRequest request = engine::HttpRequest::PostForm(server + std::string(CHECK_PATH), std::move(form));
    engine::HttpResponse reply = co_await engine::HttpClient::Default().Send(std::move(request));
    const bool finished = reply.result == engine::HttpResult::Ok && reply.status >= 200 && reply.status < 300;
    if (finished && !reply.body.empty()) {
      if (auto status = POPUP_SHOWN_STATUS::Parse(reply.body); status.Ok()) {
        // ASK asks on any run, ASK_AFTER_FIRST_RUN only when IsFirstAppInstall is false, and other
        // values such as 0 or 2 ask nothing. popup_on_ios is parsed but plays no part in the
        // decision.
        ShowPopup = status->popup_on_android == ASK ||
                    (status->popup_on_android == ASK_AFTER_FIRST_RUN && !PlayerDataManager::Instance().IsFirstAppInstall);
      }
    }
  }
  // A stored age is not asked for again. When the server wants the question, ShowPopup stays true
  // on this path, so OnPressAccept saves the grown age together with the current year.
  if (!ShowPopup || onlyValueCheck) {
    OnPressAccept();
  } else {
    ShowQuestion();
  }
}

void PopupVQGoogleFamiliesPolicy::ShowQuestion() {
  if (Entity* view = ObjView.Get()) view->SetActive(true);
  AppEventManager::Instance().SendAppEventAgeGateStart();
  const std::string language = GlobalSetting::GetSystemLanguage();
  const std::string_view column = LocalizingStringManager::GetLanguageColumn(language);
  // A Korean or Japanese font that is not set falls back to CustomFont, and when that is null too
  // the labels keep the fonts they have.
  engine::FontPtr font = CustomFont;
  if (column == "kr" && CustomKoreanFont) {
    font = CustomKoreanFont;
  } else if (column == "jp" && CustomJapaneseFont) {
    font = CustomJapaneseFont;
  }
  if (font) {
    std::vector<engine::Text*> texts;
    GetEntity().CollectInChildren(texts, true);
    for (engine::Text* text : texts) text->font = font;
  }
  const auto texts = LocalizingStringManager::LoadAgeGateTexts(language);
  const auto textOf = [&texts](const char* key) {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
  };
  if (engine::Text* t = TextInputAge.Get()) t->text = textOf("TITLE");
  if (engine::Text* t = TextDesc.Get()) t->text = textOf("DESC");
  if (engine::Text* t = TextButtonAccept.Get()) t->text = textOf("PP_BUTTON_NAME");
  // The question is reached only when no age was stored, so age is 0 and the button stays off
  // until OnInputAgeChanged reads a positive number.
  if (engine::Button* b = ButtonAccept.Get()) b->SetInteractable(age > 0);
}

void PopupVQGoogleFamiliesPolicy::OnInputAgeChanged(const std::string& text) {
  age = ReadInteger(text);
  if (engine::Button* b = ButtonAccept.Get()) b->SetInteractable(age > 0);
}

void PopupVQGoogleFamiliesPolicy::OnPressAccept() {
  // Age and year are written as a pair, so the years added in OnStart are not counted twice: 10
  // from 2020 becomes 13 with 2023. With ShowPopup false nothing is written, and the old pair
  // remains the base for the next run.
  if (ShowPopup) {
    Settings().SetInt(KEY_AGES, age);
    Settings().SetInt(KEY_INPUTTED_YEAR, ThisYear());
    AppEventManager::Instance().SendAppEventAgeGateResponse(age);
  }
  // Calling an empty std::function throws, hence the test. The event is raised while the gate
  // still exists; destruction comes last.
  if (acceptEvent) acceptEvent();
  engine::Object::Destroy(&GetEntity());
}

void PopupVQGoogleFamiliesPolicy::OnPressOutLinkPP() {
  if (!URLOutLinkForPP.empty()) DeviceLinks::Open(URLOutLinkForPP);
}

void PopupVQGoogleFamiliesPolicy::OnPressOutLinkTS() {
  if (!URLOutLinkForTS.empty()) DeviceLinks::Open(URLOutLinkForTS);
}

PopupVQGoogleFamiliesPolicy& PopupVQGoogleFamiliesPolicy::Build(engine::Transform* parent) {
  Entity& root = Entity::Create("PopupVQGoogleFamiliesPolicy", parent, true);
  F::Stretch(root);
  auto& gate = root.AddComponent<PopupVQGoogleFamiliesPolicy>();
  auto& host = root.AddComponent<SampleVQGoogleFamiliesPolicy>();
  const engine::Ref<SampleVQGoogleFamiliesPolicy> hostRef(&host);
  gate.acceptEvent = [hostRef] {
    if (SampleVQGoogleFamiliesPolicy* h = hostRef.Get()) h->OnPressAgeAskAccpet();
  };

  Entity& view = F::Fill("View", root);
  // The dark cover keeps the lobby's buttons from the player until the gate is passed.
  auto& cover = view.AddComponent<engine::UiImage>();
  cover.color = {0, 0, 0, 0.6f};
  gate.ObjView = &view;
  Entity& frame = F::Panel(view, GATE_FRAME_SIZE);
  gate.TextInputAge = &F::Ribbon(frame, "");
  Entity& desc = F::Fill("Desc", frame, {50, 380}, {-50, -90});
  gate.TextDesc = &F::Label(desc, "Text", "", 30, false, F::MESSAGE_COLOUR);

  Entity& field = F::Node("InputAge", frame, {0.5f, 0}, FIELD_SIZE, {0, 320});
  F::Picture(field, "age_gate_field", true);
  Entity& fieldText = F::Fill("Text", field, {16, 8}, {-16, -8});
  engine::Text& typed = F::Label(fieldText, "Text", "", 46, true, F::MESSAGE_COLOUR);
  Entity& hint = F::Fill("Placeholder", field, {16, 8}, {-16, -8});
  engine::Text& placeholder = F::Label(hint, "Text", "--", 46, true, {0.55f, 0.45f, 0.4f, 1});
  auto& input = field.AddComponent<engine::InputField>();
  input.textComponent = &typed;
  input.placeholder = &placeholder;
  input.contentType = engine::InputField::ContentType::IntegerNumber;
  input.characterLimit = 3;
  const engine::Ref<PopupVQGoogleFamiliesPolicy> ref(&gate);
  input.onValueChanged.AddListener([ref](const std::string& text) {
    if (PopupVQGoogleFamiliesPolicy* g = ref.Get()) g->OnInputAgeChanged(text);
  });

  engine::Text* acceptLabel = nullptr;
  Entity& accept = F::Button("ButtonAccept", frame, "popup_button_ok", "OK", {0.5f, 0}, ACCEPT_SIZE, {0, 200},
                             F::Bind(gate, &PopupVQGoogleFamiliesPolicy::OnPressAccept), &acceptLabel);
  // The sheet's caption is a long phrase in most languages.
  if (acceptLabel != nullptr) acceptLabel->fontSize = 28;
  gate.ButtonAccept = accept.GetComponent<engine::Button>();
  gate.TextButtonAccept = acceptLabel;
  F::Button("ButtonPP", frame, "popup_button_no", "Privacy", {0.5f, 0}, LINK_SIZE, {-140, 80},
            F::Bind(gate, &PopupVQGoogleFamiliesPolicy::OnPressOutLinkPP));
  F::Button("ButtonTS", frame, "popup_button_no", "Terms", {0.5f, 0}, LINK_SIZE, {140, 80},
            F::Bind(gate, &PopupVQGoogleFamiliesPolicy::OnPressOutLinkTS));
  // Only the child view is hidden. The gate's component sits on the root, outside the view, and
  // ShowQuestion turns the view on when it is needed.
  view.SetActive(false);
  return gate;
}

}  // namespace game
