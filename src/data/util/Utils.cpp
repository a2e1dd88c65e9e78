/*
 * A set of static helpers for play and interface code: frame-by-frame routines, number, time and
 * version texts, JSON and content reading, rescue footprints, and switches applied across an
 * entity's children. Most calls stand alone, but some build on each other: the currency overloads
 * end in GroupDigits, a web form is filled from JsonToDict, and the footprint lookups read one
 * table in both directions. The currency text buffer and the sprite renderer list are kept between
 * calls and have no lock, so the helpers using them belong on one thread. The entity helpers
 * accept null and do nothing.
 */
#include "data/util/Utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/util/CommonUtil.h"
#include "data/util/Debug.h"
#include "engine/codec/Json.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Content.h"
#include "engine/time/Time.h"
#include "engine/tween/FactorTweener.h"
#include "engine/ui/EventSystem.h"

namespace game {

const engine::DateTime Utils::Epoch = engine::DateTime::FromUnixSeconds(0, 0);

namespace {

// 0001-01-01 and 9999-12-31 23:59:59 UTC, the calendar a date-time can show.
constexpr double MIN_UNIX_SECONDS = -62135596800.0;
constexpr double MAX_UNIX_SECONDS = 253402300799.0;

// Reused by every currency format: the score and coin displays format every frame.
std::string& CurrencyBuilder() {
  // One buffer for the whole process: GroupDigits clears it before use and returns a copy, so no
  // caller holds on to it.
  static std::string builder;
  return builder;
}

// Expects bare digits, with the sign passed separately so that it does not upset the grouping.
std::string GroupDigits(std::string_view digits, bool negative) {
  std::string& builder = CurrencyBuilder();
  builder.clear();
  if (negative) builder += '-';
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three: "1234567" gets one
    // before the 2 and one before the 5. The i > 0 test keeps "123" from becoming ",123".
    if (i > 0 && (n - i) % 3 == 0) builder += ',';
    builder += digits[i];
  }
  return builder;
}

// Strings come out without their JSON quotes; null, arrays and objects fall through to JSON text.
std::string JsonTextForm(const engine::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return detail::ToText(value.get<bool>());
  // Tested before the signed case because is_number_integer also accepts unsigned values, and one
  // above the int64 range would be read as negative.
  if (value.is_number_unsigned()) return detail::ToText(value.get<std::uint64_t>());
  if (value.is_number_integer()) return detail::ToText(value.get<std::int64_t>());
  if (value.is_number_float()) return detail::ToText(value.get<double>());
  return engine::codec::DumpJson(value);
}

// A version part reads as an integer the way the store's version texts are written; anything
// else counts as 0.
int VersionPart(std::string_view part) {
  while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
  while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  if (part.empty()) return 0;
  std::int64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Stopping here keeps the int64 from overflowing on a long run of digits. 2147483648 is still
    // let through because it is valid after a minus sign; without one, the check below turns it
    // into 0.
    if (value > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<int>(value);
}

std::array<int, 3> VersionParts(std::string_view text) {
  std::array<int, 3> parts{0, 0, 0};
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = text.find('.', start);
    parts[i] = VersionPart(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The search resumes at the point of the cut, so a match formed there by the join is removed too.
// `what` must not be empty: an empty text is found every time and the loop would not end.
void EraseAll(std::string& text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

struct RescueSizeRow {
  RescueGingerManSize size;
  int width;
  int height;
};
// Both directions, size to cells and cells to size, read this table, so a new footprint needs one
// row here. Null has no row on purpose: the lookups answer it with 0 or nullptr.
constexpr std::array<RescueSizeRow, 8> RESCUE_SIZES{{
    {RescueGingerManSize::Size1x2, 1, 2},
    {RescueGingerManSize::Size2x1, 2, 1},
    {RescueGingerManSize::Size2x4, 2, 4},
    {RescueGingerManSize::Size4x2, 4, 2},
    {RescueGingerManSize::Size3x6, 3, 6},
    {RescueGingerManSize::Size6x3, 6, 3},
    {RescueGingerManSize::Size4x8, 4, 8},
    {RescueGingerManSize::Size8x4, 8, 4},
}};

const RescueSizeRow* FindRescueSize(RescueGingerManSize size) {
  for (const auto& row : RESCUE_SIZES) {
    if (row.size == size) return &row;
  }
  return nullptr;
}

}  // namespace

// Ends once the predicate has held for longer than `delay` seconds without a break, in unscaled
// time, so a game pause does not stop the count. One false answer starts it over, and an empty
// predicate counts as true. With delay 0 at least one frame passes; a negative delay ends at once
// without asking the predicate.
engine::Routine Utils::WaitFor(std::function<bool()> predicate, float delay) {
  // No comparison with NaN is true, so the wait would never end.
  if (std::isnan(delay)) delay = 0.0f;
  float held = 0.0f;
  for (;;) {
    if (held > delay) co_return;
    if (!predicate || predicate()) {
      held += engine::Time::UnscaledDelta();
    } else {
      held = 0.0f;
    }
    co_await engine::NextFrame{};
  }
}

// Turns the object around z each frame so that its local +y points along its movement. It only
// reads the position; something else has to move the object. It ends after `flyingTime` seconds of
// scaled time or when the object is gone.
engine::Routine Utils::LookAtTarget(engine::Ref<engine::Transform> flyingObject, float flyingTime) {
  engine::Transform* start = flyingObject.Get();
  if (start == nullptr) co_return;
  float elapsed = 0.0f;
  engine::Vec3 last = start->Position();
  while (elapsed < flyingTime) {
    co_await engine::NextFrame{};
    // Fetched again after each wait, since the object may have been destroyed in between.
    engine::Transform* t = flyingObject.Get();
    if (t == nullptr) co_return;
    const float dt = engine::Time::Delta();
    elapsed += dt;
    const engine::Vec3 current = t->Position();
    // A paused frame (time scale 0) has no velocity to face along.
    if (dt > 0.0f) {
      const engine::Vec3 velocity = (current - last) / dt;
      const engine::Vec3 ahead = t->InverseTransformPoint(current + velocity);
      // The angle is measured from local +y, hence atan2(x, y), and is negated because positive z
      // turns run the other way. Movement toward local +x, ahead = (1, 0), gives -90, which brings
      // +y onto it. The factor converts radians to degrees.
      const float angle = -std::atan2(ahead.x, ahead.y) * 57.29578f;
      t->SetLocalRotation(t->LocalRotation() * engine::Quat::Euler({0.0f, 0.0f, angle}));
    }
    last = current;
  }
}

// A quadratic curve built from three blends. It starts at `start`, ends at `target` and is pulled
// toward `control` without reaching it in general: with 0, 10 and 0 on one axis, t = 0.5 gives 5.
engine::Vec3 Utils::Bezier(float t, engine::Vec3 start, engine::Vec3 control, engine::Vec3 target) {
  t = engine::Clamp01(t);
  return engine::Vec3::Lerp(engine::Vec3::Lerp(start, control, t), engine::Vec3::Lerp(control, target, t), t);
}

std::string Utils::GetCurrencyNumberString(std::int32_t number) {
  return GetCurrencyNumberString(static_cast<std::int64_t>(number));
}

std::string Utils::GetCurrencyNumberString(std::uint32_t number) {
  return GetCurrencyNumberString(static_cast<std::int64_t>(number));
}

std::string Utils::GetCurrencyNumberString(std::int64_t number) {
  const bool negative = number < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart and negating it as
  // signed would overflow.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  return GroupDigits(std::to_string(magnitude), negative);
}

std::string Utils::GetCurrencyNumberString(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  const double rounded = std::round(number);
  // -0.4 rounds to -0, which a player would read as a debt.
  if (rounded == 0.0) return "0";
  // Below this bound the value fits an int64. Larger ones would make the cast undefined, so their
  // digits are printed from the double; the largest has 309, which the buffer holds.
  if (std::fabs(rounded) < 9.0e18) return GetCurrencyNumberString(static_cast<std::int64_t>(rounded));
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  return GroupDigits(digits, rounded < 0);
}

// The form grows with the value: 59 gives "00:59", 3661 gives "01:01:01" and 90061 gives
// "1d:01:01:01". Negative times show as "00:00".
std::string Utils::GetTimeFormat(std::int32_t seconds) {
  const int s = std::max(0, seconds);
  char buf[48];
  if (s < 3600) {
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  } else if (s < 86400) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%dd:%02d:%02d:%02d", s / 86400, (s / 3600) % 24, (s / 60) % 60, s % 60);
  }
  return buf;
}

std::int32_t Utils::ConvertToTimestamp(const engine::DateTime& time) {
  // The division drops the fraction toward zero, so 1.5 seconds before the epoch gives -1.
  const std::int64_t seconds = (time.UnixMillis() - Epoch.UnixMillis()) / 1000;
  // Times beyond 32 bits stay at the nearest limit and do not wrap into a wrong sign.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double Utils::ConvertToTimestampDouble(const engine::DateTime& time) { return time.SecondsSince(Epoch); }

engine::DateTime Utils::UnixTimeStampToDateTime(double unixTimeStamp) {
  // std::clamp lets NaN through unchanged, so it is caught first; infinities do stop at the
  // calendar's ends.
  if (std::isnan(unixTimeStamp)) return Epoch;
  return Epoch.AddSeconds(std::clamp(unixTimeStamp, MIN_UNIX_SECONDS, MAX_UNIX_SECONDS));
}

// The result is an object whatever comes in, so callers can walk its keys without checking. Broken
// JSON is logged; valid JSON of another kind, such as an array, quietly gives an empty object.
engine::Json Utils::JsonToDict(std::string_view json) {
  auto parsed = engine::codec::ParseJson(json);
  if (!parsed) {
    Debug::LogWarning("JsonToDict: " + parsed.ErrorText());
    return engine::Json::object();
  }
  if (!parsed->is_object()) return engine::Json::object();
  return std::move(parsed).Value();
}

// Top-level keys become fields and null values are left out: {"a": 1, "b": null} yields only the
// field a. Nested values are sent as JSON text.
WWWForm Utils::JsonToWWWForm(std::string_view json) {
  WWWForm form;
  const engine::Json dict = JsonToDict(json);
  for (auto it = dict.begin(); it != dict.end(); ++it) {
    if (it.value().is_null()) continue;
    form.AddField(it.key(), JsonTextForm(it.value()));
  }
  // Empty, unreadable or all-null input still yields a form with one field.
  if (form.Empty()) form.AddField("this post is null", "0");
  return form;
}

std::string Utils::GetResourcesStringFile(std::string_view path) {
  if (path.empty()) return "";
  if (engine::Content::Exists(path)) return engine::Content::LoadText(path);
  if (!engine::Content::IsSafePath(path)) return engine::Content::LoadText(path);  // refused, with its warning
  static constexpr std::array<std::string_view, 9> TEXT_EXTENSIONS{".txt",  ".xml", ".json", ".csv", ".bytes",
                                                                   ".html", ".htm", ".yaml", ".fnt"};
  for (std::string_view extension : TEXT_EXTENSIONS) {
    std::string candidate = std::string(path) + std::string(extension);
    if (engine::Content::Exists(candidate)) return engine::Content::LoadText(candidate);
  }
  return "";
}

// Works on a copy and counts bytes, not characters. An index outside the text returns it
// unchanged.
std::string Utils::StringReplaceAt(std::string_view text, int index, char character) {
  std::string copy(text);
  if (index < 0 || static_cast<std::size_t>(index) >= copy.size()) return copy;
  copy[static_cast<std::size_t>(index)] = character;
  return copy;
}

// Width and height are not interchangeable: (1, 2) and (2, 1) are different sizes. A pair outside
// the table, such as (2, 2), gives Null.
RescueGingerManSize Utils::GetRescueGingerManSize(int width, int height) {
  for (const auto& row : RESCUE_SIZES) {
    if (row.width == width && row.height == height) return row.size;
  }
  return RescueGingerManSize::Null;
}

int Utils::GetRescueGingerManSizeWidth(RescueGingerManSize size) {
  const RescueSizeRow* row = FindRescueSize(size);
  return row ? row->width : 0;
}

int Utils::GetRescueGingerManSizeHeight(RescueGingerManSize size) {
  const RescueSizeRow* row = FindRescueSize(size);
  return row ? row->height : 0;
}

namespace {

// Every chip handed out or crushed switches its pictures, so the list is a kept scratch rather
// than a fresh allocation each time. It is taken out while in use: a switch that comes back here
// (an enable hook doing the same) gets a list of its own.
void SwitchAllSpriteRenderers(engine::Entity& obj, bool includeInactive, bool enabled) {
  static std::vector<engine::SpriteRenderer*> scratch;
  std::vector<engine::SpriteRenderer*> renderers = std::move(scratch);
  // The kept list still holds the last call's pointers; clearing drops them but keeps the
  // capacity.
  renderers.clear();
  obj.CollectInChildren(renderers, includeInactive);
  for (engine::SpriteRenderer* r : renderers) r->SetEnabled(enabled);
  scratch = std::move(renderers);
}

}  // namespace

// Asks for inactive children as well, unlike DisableAllSpriteRenderer, which leaves the renderers
// on inactive ones as they are.
void Utils::EnableAllSpriteRenderer(engine::Entity* obj) {
  if (obj == nullptr) return;
  SwitchAllSpriteRenderers(*obj, true, true);
}

void Utils::DisableAllSpriteRenderer(engine::Entity* obj) {
  if (obj == nullptr) return;
  SwitchAllSpriteRenderers(*obj, false, false);
}

// Inactive children are not collected, so they keep their old layer.
void Utils::SetLayers(engine::Entity* obj, int layer) {
  if (obj == nullptr) return;
  std::vector<engine::Transform*> transforms;
  obj->CollectInChildren(transforms, false);
  for (engine::Transform* t : transforms) t->GetEntity().layer = layer;
}

// Touches only the tweeners on this entity, not those on its children. Each is rewound before it
// is enabled, so it runs from its start.
void Utils::ResetTweener(engine::Entity* obj) {
  if (obj == nullptr) return;
  std::vector<engine::FactorTweener*> tweeners;
  obj->CollectComponents(tweeners);
  for (engine::FactorTweener* tweener : tweeners) {
    tweener->ResetToBeginning();
    tweener->SetEnabled(true);
  }
}

void Utils::PlayChildrenParticleSystem(engine::Entity* obj) {
  if (obj == nullptr) return;
  std::vector<engine::ParticleSystem*> systems;
  obj->CollectInChildren(systems, false);
  // Each system is reached on its own, so none is told to play its children again.
  for (engine::ParticleSystem* system : systems) system->Play(false);
}

void Utils::RestartChildrenParticleSystem(engine::Entity* obj) {
  if (obj == nullptr) return;
  std::vector<engine::ParticleSystem*> systems;
  obj->CollectInChildren(systems, false);
  // Clear, back to time 0, play.
  for (engine::ParticleSystem* system : systems) system->Restart(false);
}

bool Utils::IsUGUIHit(engine::Vec2 screenPosition) {
  // Checked before the event system is asked for, so the call can be made with no running game.
  if (engine::Runtime::Installed() == nullptr) return false;
  const engine::EventSystem& events = engine::EventSystem::Get();
  if (!events.IsEnabled()) return false;
  // More than one hit is needed: a single element under the point still answers false.
  return events.HitTestAll(screenPosition).size() > 1;
}

void Utils::StartVibrate() {}

// With no device text the device reads as 0.0.0, so any target above that gives false.
bool Utils::IsEqualOrHighlIOSVersion(std::string_view target) { return IsEqualOrHighlIOSVersion(target, ""); }

bool Utils::IsEqualOrHighlIOSVersion(std::string_view target, std::string_view deviceOsText) {
  const std::array<int, 3> wanted = VersionParts(target);
  std::string os(deviceOsText);
  EraseAll(os, "iPhone OS ");
  EraseAll(os, "iOS ");
  const std::array<int, 3> device = VersionParts(os);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // The first part that differs decides and later ones no longer count: "iPhone OS 14.2" against
    // "14.1.5" is settled by 2 > 1. Parts compare as numbers, so 10 ranks above 9.
    if (device[i] != wanted[i]) return device[i] > wanted[i];
  }
  return true;
}

}  // namespace game
