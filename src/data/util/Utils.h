#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/RescueGingerManSize.h"
#include "data/util/Side.h"
#include "data/util/WWWForm.h"
#include "engine/codec/Bytes.h"
#include "engine/codec/Json.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "engine/time/Random.h"

namespace game {

class Utils {
 public:
  // Callers walk neighbours in exactly these orders; note TopLeft before TopRight.
  static constexpr std::array<Side, 8> allSides{Side::Top,     Side::Bottom,   Side::Right,       Side::Left,
                                                Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
  static constexpr std::array<Side, 4> straightSides{Side::Top, Side::Bottom, Side::Right, Side::Left};
  static constexpr std::array<Side, 4> slantedSides{Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};

  // Every value outside 1 to 8 gives Null (and 0, and false): level texts can hold anything.
  static constexpr Side MirrorSide(Side side) { return Row(side).mirror; }
  static constexpr int SideOffsetX(Side side) { return Row(side).x; }
  static constexpr int SideOffsetY(Side side) { return Row(side).y; }
  static constexpr Side SideHorizontal(Side side) { return Row(side).horizontal; }
  static constexpr Side SideVertical(Side side) { return Row(side).vertical; }
  static constexpr bool IsDiagonalSide(Side side) { return Row(side).diagonal; }

  // Ends once `predicate` has held on consecutive frames for more than `delay` seconds of
  // unscaled time; a frame on which it fails starts the count again. Unscaled, so a guard still
  // clears while the game runs at time scale 0. A negative delay ends at once; an empty predicate
  // counts as holding.
  static engine::Routine WaitFor(std::function<bool()> predicate, float delay);
  // Turns the flying object's local up axis along its motion each frame for `flyingTime` seconds.
  static engine::Routine LookAtTarget(engine::Ref<engine::Transform> flyingObject, float flyingTime);

  static engine::Vec3 Bezier(float t, engine::Vec3 start, engine::Vec3 control, engine::Vec3 target);

  // A fresh generator seeded from the clock each call, as the game always did; pass one to
  // shuffle reproducibly.
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (list == nullptr) return;
    engine::Random random(engine::Random::ClockSeed());
    Shuffle(*list, random);
  }
  template <class T>
  static void Shuffle(std::vector<T>& list, engine::Random& random) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = random.Range(0, n);
      --n;
      std::iter_swap(list.begin() + k, list.begin() + n);
    }
  }

  static constexpr std::string_view strCurrencyHeader = "{0:#,0}";
  static const engine::DateTime Epoch;

  // Thousands grouped with ",", no decimals (a fraction is rounded half away from zero).
  static std::string GetCurrencyNumberString(std::int32_t number);
  static std::string GetCurrencyNumberString(std::uint32_t number);
  static std::string GetCurrencyNumberString(std::int64_t number);
  static std::string GetCurrencyNumberString(double number);

  // "mm:ss" below an hour, "hh:mm:ss" below a day, else "Nd:hh:mm:ss". A negative duration (an
  // end already passed) shows as 0.
  static std::string GetTimeFormat(std::int32_t seconds);

  // Whole seconds since 1970 UTC, truncated toward zero. The moment is taken in UTC whatever offset
  // the date-time is shown in, so a value saved and read back as UTC is the same moment. Kept
  // 32-bit because the settings and wire fields it fills are ("LastLoginTime",
  // "FirstGameLaunchTick_2", last_daily_bonus); reckoned in 64 bits and held at the 32-bit limits
  // rather than wrapping.
  static std::int32_t ConvertToTimestamp(const engine::DateTime& time);
  // Seconds since 1970 UTC with the fraction. A double: a float cannot tell present-day seconds
  // apart (it steps by 128 s near 1.7e9).
  static double ConvertToTimestampDouble(const engine::DateTime& time);
  // 1970 UTC plus the seconds, as a UTC date-time. Values past the calendar are held at its ends.
  static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);

  // The object's members as the JSON reader gives them; anything but a JSON object (bad JSON
  // included) gives an empty object.
  static engine::Json JsonToDict(std::string_view json);
  // One field per member whose value is not null; a form left without fields gets the single
  // field "this post is null" = "0", because the server refuses an empty post.
  static WWWForm JsonToWWWForm(std::string_view json);

  // The text resource at the path ("" when there is none). A path given without an extension,
  // as the game's resource paths are written, also finds the file with a text extension.
  static std::string GetResourcesStringFile(std::string_view path);
  // A copy with the character at `index` replaced; an index outside the text changes nothing.
  static std::string StringReplaceAt(std::string_view text, int index, char character);

  // "Size" + width + "x" + height among the size names; Null when there is none.
  static RescueGingerManSize GetRescueGingerManSize(int width, int height);
  static int GetRescueGingerManSizeWidth(RescueGingerManSize size);
  static int GetRescueGingerManSizeHeight(RescueGingerManSize size);

  // Switches and layers for an object's subtree; nothing for an absent object.
  static void EnableAllSpriteRenderer(engine::Entity* obj);
  static void DisableAllSpriteRenderer(engine::Entity* obj);
  static void SetLayers(engine::Entity* obj, int layer);
  static void ResetTweener(engine::Entity* obj);
  static void PlayChildrenParticleSystem(engine::Entity* obj);
  static void RestartChildrenParticleSystem(engine::Entity* obj);

  // True when the interface has more than one element under the point (the board's own touch
  // surface is always one of them); false when there is no event system.
  static bool IsUGUIHit(engine::Vec2 screenPosition);
  // Desktop builds have no vibration motor.
  static void StartVibrate();
  // This build runs on no iOS device: its version reads as 0.0.0, so only a target of 0 (or an
  // empty one) is met.
  static bool IsEqualOrHighlIOSVersion(std::string_view target);
  // The comparison against a given operating-system text ("iPhone OS 14.2", "iOS 16.0.1").
  static bool IsEqualOrHighlIOSVersion(std::string_view target, std::string_view deviceOsText);

  // Folder packing: one gzip stream holding, for each "*.vBugSlice" file of the folder and its
  // subfolders, the path length (int32 LE, in UTF-16 units), the relative path (UTF-16LE), the
  // data length (int32 LE) and the bytes.
  static constexpr std::string_view PACKED_FILE_PATTERN = ".vBugSlice";
  // The most an archive may inflate to; more is taken as a bomb.
  static constexpr std::size_t MAX_UNPACKED_BYTES = 256u * 1024u * 1024u;
  static engine::Status CompressDirectory(const std::filesystem::path& inDir, const std::filesystem::path& outFile);
  // Appends the record of one file (path relative to `dir`, '/'-separated) to the stream.
  static engine::Status CompressFile(const std::filesystem::path& dir, const std::string& relativePath,
                                     engine::codec::Bytes& stream);
  // Reads the record at `offset` of an inflated stream and writes its file under `dir`; false
  // when fewer than 4 bytes are left (the end). A path that is absolute or has a ".." part is
  // refused, so nothing is written outside `dir`.
  static engine::Result<bool> DecompressFile(const std::filesystem::path& dir, engine::codec::ByteView stream,
                                             std::size_t& offset);
  // Checks every record before writing any, so a bad archive leaves the folder as it was.
  static engine::Status DecompressToDirectory(const std::filesystem::path& packedFile, const std::filesystem::path& dir,
                                              std::size_t maxUnpackedBytes = MAX_UNPACKED_BYTES);

 private:
  struct SideRow {
    Side mirror;
    int x;
    int y;
    Side horizontal;
    Side vertical;
    bool diagonal;
  };
  static constexpr std::array<SideRow, 9> SIDE_TABLE{{
      {Side::Null, 0, 0, Side::Null, Side::Null, false},
      {Side::Bottom, 0, 1, Side::Null, Side::Top, false},
      {Side::Top, 0, -1, Side::Null, Side::Bottom, false},
      {Side::Left, 1, 0, Side::Right, Side::Null, false},
      {Side::Right, -1, 0, Side::Left, Side::Null, false},
      {Side::BottomLeft, 1, 1, Side::Right, Side::Top, true},
      {Side::BottomRight, -1, 1, Side::Left, Side::Top, true},
      {Side::TopLeft, 1, -1, Side::Right, Side::Bottom, true},
      {Side::TopRight, -1, -1, Side::Left, Side::Bottom, true},
  }};
  static constexpr const SideRow& Row(Side side) {
    const auto v = static_cast<std::int32_t>(side);
    return SIDE_TABLE[v >= 1 && v <= 8 ? static_cast<std::size_t>(v) : 0u];
  }
};

}  // namespace game
