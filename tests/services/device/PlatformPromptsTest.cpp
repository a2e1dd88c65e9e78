/*
 * Follows the age gate and the tracking prompt from the server's reply to what is stored, logged
 * or answered. The age tests boot the game with a chosen reply, watch whether the gate goes away
 * by itself or shows its question, and then read the plain settings and the event log on disk. The
 * tracking tests call ManagerIDFA directly and can replace the platform's authorisation service
 * with one the fixture owns. The event sink, the language override and that service are static, so
 * the TearDown methods reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "data/server/GlobalSetting.h"
#include "engine/ui/InputField.h"
#include "services/analytics/AnalyticsInstall.h"
#include "services/analytics/AppEventManager.h"
#include "services/device/DeviceFixture.h"
#include "services/device/ManagerIDFA.h"
#include "services/device/PopupVQGoogleFamiliesPolicy.h"

namespace game {
namespace {

using Gate = PopupVQGoogleFamiliesPolicy;

// 2025-01-01 on the fake wall clock.
constexpr int THIS_YEAR = 2025;

class AgeGate : public test::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    VorteGameSettings::CommonServerURL = server.Url("");
    // The event log goes into the data folder, where LoggedEvents looks for it.
    InstallAnalytics(dir.Path());
  }
  void TearDown() override {
    // The sink is detached before the base class destroys the app.
    AppEventManager::Instance().SetSink(nullptr);
    GlobalSetting::systemLanguageOverride.reset();
    DeviceFixture::TearDown();
  }
  // To be called before Boot, as the gate sends its question to the server while the game starts.
  void Serve(int status, std::string body) {
    server.Reply("POST", std::string(Gate::CHECK_PATH), {status, std::move(body), "application/json", {}});
  }
  static Gate* Find() { return engine::FindFirst<Gate>(); }
  // The gate being gone is the sign that the game may go on, so this says something only after
  // Boot.
  bool Passed() {
    return StepUntil([] { return Find() == nullptr; }, 600);
  }
  bool Asked() {
    return StepUntil([] {
      const Gate* g = Find();
      // Finding the gate is not enough: it exists while the reply is still awaited, and only an
      // active view shows that the player is being asked.
      return g != nullptr && g->ObjView.Get() != nullptr && g->ObjView->IsActive();
    }, 600);
  }
  // The gate keeps its age and year in the plain store, not in the secure one.
  static engine::KeyValueStore& Settings() { return PlayerDataManager::Stores().Plain(); }
  // The event names in the data folder's event log, in order.
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> names;
    // If the log was never written, the stream fails to open, the loop does not run and the list
    // is empty.
    std::ifstream in(dir.Path() / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto json = engine::codec::ParseJson(line);
      if (!json.Ok()) continue;
      std::string name;
      engine::codec::ReadField(*json, "event", name);
      // A test for the prefix. Other events of the starting game also go to this log and would
      // upset the comparison of the whole list.
      if (name.rfind("PLAYER_AGE", 0) == 0) names.push_back(name);
    }
    return names;
  }
};

// No reply, an empty, a garbled or a "do not ask" reply, or "ask after the first run" on the
// first run: the gate passes without asking and stores nothing.
TEST_F(AgeGate, PassesWithoutAskingUnlessTheServerAsks) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // Status 0 is this test's own mark for having no server address at all. The server error carries
  // a body that would ask the question, so the status has to outweigh the body.
  const std::vector<Case> cases{{"no reply", 0, ""},
                                {"server error", 500, R"({"popup_on_android":1})"},
                                {"empty", 200, ""},
                                {"garbled", 200, "{popup_on_android"},
                                {"not asked", 200, R"({"popup_on_android":2})"},
                                {"first run", 200, R"({"popup_on_android":3})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a game that has not started yet, so the fixture is rebuilt by hand; the
    // framework's own TearDown then ends the last case.
    TearDown();
    // The folder is a member of the fixture and survives the rebuild, so the log has to be removed
    // separately.
    std::filesystem::remove(dir.Path() / "events.jsonl");
    SetUp();
    if (c.status == 0) {
      // Cleared after SetUp, which has just assigned it.
      VorteGameSettings::CommonServerURL.clear();
    } else {
      Serve(c.status, c.body);
    }
    Boot();
    ASSERT_TRUE(Passed());
    EXPECT_FALSE(Gate::ShowPopup);
    EXPECT_FALSE(Settings().Has(Gate::KEY_AGES));
    EXPECT_TRUE(LoggedEvents().empty());
  }
}

TEST_F(AgeGate, AnAgeTypedInTheQuestionIsStoredAndLogged) {
  // Set before Boot so that the gate picks its texts in this language.
  GlobalSetting::systemLanguageOverride = "fr";
  // The question texts in the reply are empty, and the title then comes from the game's own table,
  // as checked below.
  Serve(200, R"({"popup_on_android":1,"popup_on_ios":0,"string_en":"","string_kr":""})");
  Boot();
  ASSERT_TRUE(Asked());
  Gate& gate = *Find();
  const auto& requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().Field("studio_id"), "kx");
  EXPECT_EQ(requests.front().Field("app_id"), "0");
  EXPECT_EQ(gate.TextInputAge->text, LocalizingStringManager::LoadAgeGateTexts("fr").at("TITLE"));
  // Without this line the check above would also pass if the French table merely fell back to the
  // English texts.
  EXPECT_NE(gate.TextInputAge->text, LocalizingStringManager::LoadAgeGateTexts("en").at("TITLE"));
  EXPECT_FALSE(gate.ButtonAccept->Interactable());
  // Below one, not a number, or nothing: each leaves the accept button disabled.
  for (const char* typed : {"-3", "0", "ab", ""}) {
    SCOPED_TRACE(typed);
    gate.OnInputAgeChanged(typed);
    EXPECT_FALSE(gate.ButtonAccept->Interactable());
  }
  // Types into the field itself, so the field's change event has to reach the gate; the loop above
  // called the handler directly.
  engine::Transform* field = gate.GetTransform().Find("View/Frame/InputAge");
  ASSERT_NE(field, nullptr);
  field->GetEntity().GetComponent<engine::InputField>()->SetText("12");
  EXPECT_EQ(Gate::Age(), 12);
  EXPECT_TRUE(gate.ButtonAccept->Interactable());
  app->RunFrames(30);
  EXPECT_GT(Screenshot("age_gate.png"), 20u);
  // The age is stored on this press, and the gate then goes away.
  gate.ButtonAccept->Press();
  ASSERT_TRUE(Passed());
  EXPECT_EQ(Settings().GetInt(Gate::KEY_AGES), 12);
  EXPECT_EQ(Settings().GetInt(Gate::KEY_INPUTTED_YEAR), THIS_YEAR);
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"PLAYER_AGE_GATE_START", "PLAYER_AGE"}));
}

// A stored age grows by the calendar years since; a year in the future adds nothing. While the
// server still asks, the grown age is stored again and logged, without asking.
TEST_F(AgeGate, AStoredAgeGrowsWithTheYears) {
  struct Case {
    int storedYear;
    int age;
  };
  // Twelve stored in 2023 gives 12 + 2 = 14 in 2025. A stored 2028 would give a difference of -3,
  // which counts as 0, so the age stays 12.
  for (const Case c : {Case{THIS_YEAR - 2, 14}, Case{THIS_YEAR + 3, 12}}) {
    SCOPED_TRACE(c.storedYear);
    TearDown();
    std::filesystem::remove(dir.Path() / "events.jsonl");
    SetUp();
    // Written after SetUp has opened the store and before Boot, so the gate finds them when it
    // starts.
    Settings().SetInt(Gate::KEY_AGES, 12);
    Settings().SetInt(Gate::KEY_INPUTTED_YEAR, c.storedYear);
    server.Route("POST", std::string(Gate::CHECK_PATH), [this](const ::test::ServerRequest&, ::test::ServerReply& r) {
      // Holds the reply back so that the age can be checked in the first frame, from the stored
      // values alone.
      server.SleepUnlessStopped(std::chrono::milliseconds(300));
      r.body = R"({"popup_on_android":1})";
    });
    Boot();
    app->Step();
    EXPECT_EQ(Gate::Age(), c.age) << "before the server replies";
    ASSERT_TRUE(Passed());
    EXPECT_EQ(Settings().GetInt(Gate::KEY_AGES), c.age);
    // The year has to move together with the age. With 14 stored beside the old 2023, the next
    // start would add the two years again and give 16.
    EXPECT_EQ(Settings().GetInt(Gate::KEY_INPUTTED_YEAR), THIS_YEAR);
    // Only the age is logged; the start event belongs to the question, which is not shown here.
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"PLAYER_AGE"}));
  }
}

TEST_F(AgeGate, AfterTheFirstRunAnswerThreeAsks) {
  server.Route("POST", std::string(Gate::CHECK_PATH), [this](const ::test::ServerRequest&, ::test::ServerReply& r) {
    // The delay leaves time to clear the first-run flag after the start but before the reply,
    // which shows that the flag is read when the reply is judged.
    server.SleepUnlessStopped(std::chrono::milliseconds(300));
    r.body = R"({"popup_on_android":3})";
  });
  Boot();
  app->Step();
  PlayerDataManager::Instance().IsFirstAppInstall = false;
  ASSERT_TRUE(Asked());
  EXPECT_TRUE(Gate::ShowPopup);
}

class TrackingPrompt : public test::DeviceFixture {
 protected:
  void TearDown() override {
    // The service is a member of the fixture, so it must not stay installed after the fixture is
    // gone.
    TrackingAuthorization::Install(nullptr);
    DeviceFixture::TearDown();
  }
  std::vector<bool> answers;
  // The callback keeps this and adds one entry for each answer, so a missing or doubled answer
  // shows in the length of the list.
  std::function<void(bool)> Record() {
    return [this](bool v) { answers.push_back(v); };
  }
  TrackingAuthorization service;
};

TEST_F(TrackingPrompt, OnThisPlatformTrackingIsAllowedAtOnce) {
  // Called before Boot, when no scene has created a manager; the answer still comes within the
  // call.
  ManagerIDFA::ShowIDFA(Record());
  EXPECT_EQ(answers, (std::vector<bool>{true})) << "no instance in any scene";
  Boot();
  app->RunFrames(2);
  ASSERT_NE(ManagerIDFA::instance(), nullptr);
  EXPECT_FALSE(ManagerIDFA::IsIos14());
  ManagerIDFA::ShowIDFA(Record());
  // A null callback is accepted and adds no answer, so the list below has two entries, not three.
  ManagerIDFA::ShowIDFA(nullptr);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  // Destruction takes effect by the next frame, hence the step before the checks.
  engine::Object::Destroy(&ManagerIDFA::instance()->GetEntity());
  app->RunFrames(1);
  EXPECT_EQ(ManagerIDFA::instance(), nullptr) << "held weakly";
  EXPECT_FALSE(ManagerIDFA::IsIos14());
}

TEST_F(TrackingPrompt, WhenThePromptIsDueTheStatusDecides) {
  VorteGameSettings::CommonServerURL = server.Url("");
  TrackingAuthorization::Install(&service);
  server.Reply("POST", std::string(ManagerIDFA::CHECK_PATH), {200, R"({"id":4,"app_name":"chipfall","status":1})", "application/json", {}});
  Boot();
  ManagerIDFA& manager = *ManagerIDFA::instance();
  // Sent as app_key, so it has to be set before the routine starts.
  manager.projectID = "chf";
  manager.StartRoutine(manager.ServerCheckRoutine());
  ASSERT_TRUE(StepUntil([&] { return manager.resIdfa.has_value(); }));
  const auto requests = server.Requests();
  // Searched by path because the age gate uses the same server address, so this request need not
  // be the first in the list.
  const auto check = std::find_if(requests.begin(), requests.end(),
                                  [](const auto& r) { return r.path == ManagerIDFA::CHECK_PATH; });
  ASSERT_NE(check, requests.end());
  EXPECT_EQ(check->Field("studio_id"), "kx");
  EXPECT_EQ(check->Field("app_key"), "chf");
  // Forced by hand, since the flag is false on this platform and ShowIDFA would answer at once.
  manager.isIos14 = true;
  ManagerIDFA::ShowIDFA(Record());
  EXPECT_TRUE(answers.empty()) << "not authorised: registered for attribution instead";
  EXPECT_EQ(service.registrations, 1);
  EXPECT_EQ(service.conversionValue, 3);
  // With the status changed, the same call answers directly. The list holds one entry because the
  // earlier callback was never run.
  service.status = TrackingAuthorization::Status::AUTHORIZED;
  ManagerIDFA::ShowIDFA(Record());
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  manager.TakeServerReply("");
  EXPECT_TRUE(manager.resIdfa.has_value()) << "an empty reply changes nothing";
  manager.MoveSetting();
  EXPECT_TRUE(opened.empty() || opened.back() == ManagerIDFA::SETTINGS_URL);
}

TEST_F(TrackingPrompt, TextsComeInTheLanguageAndAMissingKeyShowsItself) {
  Boot();
  ManagerIDFA& manager = *ManagerIDFA::instance();
  // The key appears twice and the first entry wins; otherwise the English text would be "second".
  ASSERT_TRUE(manager.ImportTexts(R"({"localizedTemp":[
      {"IndexName":"txtTitle","US":"Allow tracking","KR":"추적 허용","CN_T":"允許追蹤","CN_S":"允许追踪","JP":"追跡を許可","DE":"Tracking erlauben"},
      {"IndexName":"txtTitle","US":"second"}]})"));
  // A text that does not parse is refused without losing the entries already imported, as the
  // lookups below show.
  EXPECT_FALSE(manager.ImportTexts("not json"));
  struct Case {
    const char* lang;
    const char* want;
  };
  // Plain Chinese takes the simplified column, and French, which has no column here, falls back to
  // the US text.
  for (const Case c : {Case{"English", "Allow tracking"}, Case{"Korean", "추적 허용"},
                       Case{"ChineseTraditional", "允許追蹤"}, Case{"ChineseSimplified", "允许追踪"},
                       Case{"Chinese", "允许追踪"}, Case{"Japanese", "追跡を許可"}, Case{"German", "Tracking erlauben"},
                       Case{"French", "Allow tracking"}}) {
    SCOPED_TRACE(c.lang);
    manager.langType = c.lang;
    EXPECT_EQ(manager.GetIdfaLocalText("txtTitle"), c.want);
  }
  EXPECT_EQ(manager.GetIdfaLocalText("txtCancel"), "txtCancel");
  engine::Entity& label = engine::Entity::Create("Title");
  manager.txtTitle = &label.AddComponent<engine::Text>();
  manager.langType = "English";
  manager.RefreshTextUI();
  EXPECT_EQ(manager.txtTitle->text, "Allow tracking");
}

}  // namespace
}  // namespace game
