/*
 * Exercises Platform over an in-memory settings store, so that what one Platform object saves can
 * be read back through a second one built on the same store. Links go to a recording callback,
 * which lets the tests see exactly what would have been launched. Three things here are shared by
 * the whole process: environment variables, the log sink and the current PlatformProfile. The
 * tests put the first two back themselves, while the profile test ends with Desktop as the current
 * profile.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemorySettings.h"

namespace engine {
namespace {

// Sets an environment variable for the life of the object.
class EnvOverride {
 public:
  // A null value means the variable is to be absent while the object lives, which is a different
  // case from an empty one.
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Overrides of one name unwind in reverse order of construction, so an inner one puts back the
  // outer one's value, not the value from before both.
  ~EnvOverride() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty when the variable did not exist, so that the destructor unsets it instead of leaving an
  // empty string.
  std::optional<std::string> old_;
};

TEST(PlatformDeviceId, IsAUuidV4MadeOnceAndKeptInTheStore) {
  // The third group must start with 4 and the fourth with 8, 9, a or b. Only lower case matches,
  // which is stricter than IsUuidV4, so this also pins the form in which new ids are written.
  static const std::regex uuidV4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  MemorySettings store;
  std::string id = Platform(store).DeviceId();
  EXPECT_TRUE(std::regex_match(id, uuidV4)) << id;
  EXPECT_TRUE(Platform::IsUuidV4(id));
  EXPECT_EQ(Platform(store).DeviceId(), id) << "a second instance over the same store";
  EXPECT_EQ(store.GetText(Platform::DEVICE_ID_KEY), id);

  // A fresh store must give a different id, which rules out one id shared through process-wide
  // state.
  MemorySettings other;
  EXPECT_NE(Platform(other).DeviceId(), id) << "another install gets another id";
}

TEST(PlatformDeviceId, ReplacesAStoredValueThatIsNoUuid) {
  MemorySettings store;
  store.SetText(Platform::DEVICE_ID_KEY, "not-a-uuid");
  // Silences the log while the bad value is replaced; the former sink goes back before the
  // expectations run.
  auto previous = SetLogSink([](LogLevel, std::string_view) {});
  std::string id = Platform(store).DeviceId();
  SetLogSink(previous);
  EXPECT_TRUE(Platform::IsUuidV4(id));
  // The new id must overwrite the bad value, or the next Platform over this store would make yet
  // another.
  EXPECT_EQ(store.GetText(Platform::DEVICE_ID_KEY), id);
}

TEST(PlatformDeviceId, UuidCheckWantsVersion4AndTheRfcVariant) {
  EXPECT_TRUE(Platform::IsUuidV4("123e4567-e89b-42d3-a456-426614174000"));
  EXPECT_TRUE(Platform::IsUuidV4("123E4567-E89B-42D3-B456-426614174000"));
  EXPECT_FALSE(Platform::IsUuidV4("123e4567-e89b-12d3-a456-426614174000")) << "version 1";
  EXPECT_FALSE(Platform::IsUuidV4("123e4567-e89b-42d3-c456-426614174000")) << "other variant";
  EXPECT_FALSE(Platform::IsUuidV4("123e4567e89b42d3a456426614174000"));
  // Right length and hyphens with a g as the last digit, so a check that stops early would wrongly
  // pass it.
  EXPECT_FALSE(Platform::IsUuidV4("123e4567-e89b-42d3-a456-42661417400g"));
  EXPECT_FALSE(Platform::IsUuidV4(""));
}

TEST(PlatformLanguage, LocaleNamesGiveTheirLanguageCode) {
  // Territory, encoding and modifier are cut off and the code is lower-cased: "FR_fr.UTF-8" gives
  // "fr". Three letters pass, as in "fil", but "english" is too long. Names without a usable
  // language, such as "C", digits or an empty string, fall back to "en".
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "ko"}, {"en_US", "en"},      {"ja_JP.eucJP", "ja"}, {"zh_TW.UTF-8", "zh"},
      {"sr_RS@latin", "sr"}, {"de", "de"},         {"FR_fr.UTF-8", "fr"}, {"fil_PH", "fil"},
      {"C", "en"},           {"POSIX", "en"},      {"C.UTF-8", "en"},     {"", "en"},
      {"12_34", "en"},       {"english_US", "en"}, {".UTF-8", "en"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Platform::LanguageFromLocale(locale), code) << locale;
}

TEST(PlatformLanguage, ConfiguredLanguageWinsOverLang) {
  EnvOverride lang("LANG", "ko_KR.UTF-8");
  MemorySettings store;
  Platform p(store);
  EXPECT_EQ(p.Language(), "ko");
  p.SetLanguage("ja");
  EXPECT_EQ(p.Language(), "ja");
  EXPECT_EQ(Platform(store).Language(), "ja") << "the setting is kept";
  // An empty string clears the setting, so LANG decides again.
  p.SetLanguage("");
  EXPECT_EQ(p.Language(), "ko");
  // The same Platform object sees this change, so the environment must be read on each call and
  // not once at construction.
  EnvOverride unset("LANG", nullptr);
  EXPECT_EQ(p.Language(), "en");
}

TEST(PlatformUrl, OnlyWebAndMailLinksReachTheOpener) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/path?q=1#top", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:help@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,<script>", false},
      {"ftp://example.com", false},
      {"intent://example.com#Intent;end", false},
      {"http:/example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"//example.com", false},
      {"example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  MemorySettings store;
  Platform p(store);
  std::vector<std::string> opened;
  // Records each link in place of launching it, and reports success so that OpenUrl's result
  // depends only on the link check.
  p.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return Status::Success();
  });
  auto previous = SetLogSink([](LogLevel, std::string_view) {});
  std::vector<std::string> expected;
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(Platform::IsOpenableUrl(url), allowed) << url;
    EXPECT_EQ(p.OpenUrl(url).Ok(), allowed) << url;
    if (allowed) expected.emplace_back(url);
  }
  SetLogSink(previous);
  // Comparing whole lists also catches a refused link that still reached the opener, or one opened
  // twice.
  EXPECT_EQ(opened, expected);
  // The prefix alone is 20 characters, so the link is 20 over the limit whatever MAX_URL_LENGTH
  // is.
  EXPECT_FALSE(Platform::IsOpenableUrl("https://example.com/" + std::string(Platform::MAX_URL_LENGTH, 'a')));
}

TEST(PlatformClipboard, RoundTripsText) {
  MemorySettings store;
  Platform p(store);
  ASSERT_TRUE(p.SetClipboard("copied 한국어").Ok());
  EXPECT_EQ(p.Clipboard(), "copied 한국어");
}

TEST(PlatformScreen, HeadlessSizeDecidesOrientation) {
  MemorySettings store;
  Platform p(store);
  // No window was given, so the size is the headless default, taller than wide and therefore
  // portrait.
  EXPECT_EQ(p.ScreenSize(), (PixelSize{720, 1280}));
  EXPECT_EQ(p.Orientation(), ScreenOrientation::Portrait);
  p.SetHeadlessScreenSize({1280, 720});
  EXPECT_EQ(p.Orientation(), ScreenOrientation::Landscape);
  p.SetFullscreen(true);
  EXPECT_TRUE(p.Fullscreen());
}

TEST(PlatformScreen, WindowSizeDecidesOrientation) {
  auto w = Window::Create("orientation", 640, 360, false, false);
  ASSERT_TRUE(w.Ok()) << w.ErrorText();
  MemorySettings store;
  // The Platform gets a bare pointer to the window; w is declared first and so outlives p.
  Platform p(store, w->get());
  EXPECT_EQ(p.ScreenSize(), (PixelSize{640, 360}));
  EXPECT_EQ(p.Orientation(), ScreenOrientation::Landscape);
}

TEST(PlatformProfileTest, ListenersHearTheCurrentProfileAndEveryChange) {
  std::vector<bool> backKeys, mobile;
  // The listener is called at once with the current profile, which is why two changes give three
  // entries. The first entry expects a desktop profile with a back key, so it relies on what was
  // current before this test.
  int id = PlatformProfile::AddListener([&](const PlatformProfile& pp) {
    backKeys.push_back(pp.backKey);
    mobile.push_back(pp.isMobile);
  });
  PlatformProfile noBack = PlatformProfile::Mobile();
  noBack.backKey = false;
  PlatformProfile::SetCurrent(noBack);
  EXPECT_TRUE(Platform::Profile().isMobile);
  PlatformProfile::SetCurrent(PlatformProfile::Desktop());
  // The change after this must not be heard. The listener also holds references to local vectors,
  // so it may not stay registered past the test.
  PlatformProfile::RemoveListener(id);
  PlatformProfile::SetCurrent(PlatformProfile::Desktop());
  EXPECT_EQ(backKeys, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(mobile, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(PlatformProfile::Desktop().multiTouch);
}

}  // namespace
}  // namespace engine
