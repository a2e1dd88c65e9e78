/*
 * Checks how clip lengths are found: from bytes in memory, from a file, and by clip name with a
 * placeholder length when no usable file exists. The WAV and Ogg inputs are built in memory, so
 * expected lengths follow from a sample count and a rate. One case table feeds both the in-memory
 * test and the file test, which holds the two ways of measuring against each other. Content root,
 * length cache and log sink outlive a single test, so a fixture sets them up and puts them back.
 */
#include "engine/audio/SoundContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "engine/audio/PlaceholderSound.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::ByteVec;

// The length is the last granule of serial 7 over the rate: VorbisStream(44100, 88200) gives 88200
// / 44100 = 2.0 s. The middle page carries half the total, so a reader that stopped there would
// come out at 1.0 s.
ByteVec VorbisStream(std::uint32_t rate, std::uint64_t totalSamples) {
  ByteVec s = test::MakeOggPage(0, 7, 0, test::VorbisIdHeader(rate));
  // A page of another logical stream after the last one must not be taken for the end.
  ByteVec audio = test::MakeOggPage(totalSamples / 2, 7, 1, ByteVec(300, 0x55));
  ByteVec last = test::MakeOggPage(totalSamples, 7, 2, ByteVec(40, 0x55));
  ByteVec other = test::MakeOggPage(999999999, 8, 0, ByteVec(10, 0));
  s.insert(s.end(), audio.begin(), audio.end());
  s.insert(s.end(), last.begin(), last.end());
  s.insert(s.end(), other.begin(), other.end());
  return s;
}

// Opus granules count at 48 kHz and include the pre-skip, so the length is (granule - preSkip) /
// 48000. For 48312 and 312 that is 1.0 s; leaving the pre-skip in would give 1.0065 s.
ByteVec OpusStream(std::uint16_t preSkip, std::uint64_t granule) {
  ByteVec head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
  test::PutLe(head, preSkip, 2);
  test::PutLe(head, 48000, 4);
  test::PutLe(head, 0, 3);
  ByteVec s = test::MakeOggPage(0, 3, 0, head);
  ByteVec last = test::MakeOggPage(granule, 3, 1, ByteVec(20, 1));
  s.insert(s.end(), last.begin(), last.end());
  return s;
}

// A negative length asks for a refusal, while 0 is a valid answer: a Vorbis stream with nothing
// but its header page is accepted and has no length.
struct LengthCase {
  const char* name;
  ByteVec bytes;
  ClipFormat format;
  double seconds;  // < 0: must be refused
};

std::vector<LengthCase> LengthCases() {
  ByteVec chunked = test::MakeWav(8000, 1, 800);
  // An unknown odd-sized chunk before fmt: its pad byte must be skipped.
  ByteVec list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 12 is right after "RIFF", the size and "WAVE", so the new chunk comes before fmt. It
  // has 8 header bytes, 3 data bytes and a pad; stepping only 11 bytes would look for the next tag
  // one byte early.
  chunked.insert(chunked.begin() + 12, list.begin(), list.end());
  ByteVec noFmt = test::MakeWav(8000, 1, 10);
  noFmt[12] = 'x';
  // The WAV that claims 0xFFFFFFF0 data bytes holds 1600, and its length comes from those: 1600 /
  // 2 / 8000 = 0.1 s.
  std::vector<LengthCase> cases = {
      {"mono wav", test::MakeWav(8000, 1, 4000), ClipFormat::Wav, 0.5},
      {"stereo wav", test::MakeWav(44100, 2, 22050), ClipFormat::Wav, 0.5},
      {"wav with an extra chunk", chunked, ClipFormat::Wav, 0.1},
      {"wav claiming more data than it holds", test::MakeWav(8000, 1, 800, 0xFFFFFFF0u), ClipFormat::Wav, 0.1},
      {"wav without fmt", noFmt, ClipFormat::Wav, -1},
      {"not riff", ByteVec{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, ClipFormat::Wav, -1},
      {"empty", ByteVec{}, ClipFormat::Wav, -1},
      {"vorbis", VorbisStream(44100, 88200), ClipFormat::Ogg, 2.0},
      {"opus minus its pre-skip", OpusStream(312, 48000 + 312), ClipFormat::Ogg, 1.0},
      {"ogg of another codec", test::MakeOggPage(0, 1, 0, ByteVec(30, 'z')), ClipFormat::Ogg, -1},
      {"vorbis without a final page", test::MakeOggPage(0, 7, 0, test::VorbisIdHeader(44100)), ClipFormat::Ogg, 0},
      {"wav bytes named ogg", test::MakeWav(8000, 1, 10), ClipFormat::Ogg, -1},
  };
  return cases;
}

TEST(SoundContent, MeasuresWavAndOggLengthsAndRefusesOtherBytes) {
  for (const auto& c : LengthCases()) {
    auto r = SoundContent::MeasureSeconds(c.bytes, c.format);
    if (c.seconds < 0) {
      EXPECT_FALSE(r.Ok()) << c.name;
    } else {
      ASSERT_TRUE(r.Ok()) << c.name << ": " << r.ErrorText();
      EXPECT_NEAR(*r, c.seconds, 1e-9) << c.name;
    }
  }
}

class SoundContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(dir.Path());
    SoundContent::ReleaseCache();
    // The sink captures this, so TearDown must put the old one back before the fixture is
    // destroyed. The text is copied because a view need not outlive the call.
    previous = SetLogSink([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    SetLogSink(previous);
    Content::SetRoot({});
    SoundContent::ReleaseCache();
  }
  test::TempDir dir;
  LogSink previous;
  std::vector<std::string> warnings;
};

TEST_F(SoundContentFiles, FileLengthWinsAndWavIsPreferredOverOgg) {
  // Both files exist for ui/click, 2000 / 8000 = 0.25 s as WAV and 80000 / 8000 = 10 s as Ogg, so
  // the answer tells which one was measured.
  test::WriteFile(dir.Path() / "sound" / "ui" / "click.wav", test::MakeWav(8000, 1, 2000));
  test::WriteFile(dir.Path() / "sound" / "ui" / "click.ogg", VorbisStream(8000, 80000));
  test::WriteFile(dir.Path() / "sound" / "Lobby.ogg", VorbisStream(8000, 80000));
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("ui/click", false), 0.25);
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("Lobby", true), 10.0);
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("absent", false), PLACEHOLDER_TONE_SECONDS);
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("absent", true), PLACEHOLDER_MUSIC_SECONDS);
  EXPECT_TRUE(warnings.empty()) << "a missing clip is normal, not a problem";
}

// Measuring a file reads only its header (and an Ogg stream's last page): the length must be the
// whole read's to the bit, and a refusal the same refusal, also for files of several read windows
// with the facts far from the start or straddling a window's edge.
TEST_F(SoundContentFiles, FileLengthsEqualTheWholeReadsLengths) {
  std::vector<LengthCase> cases = LengthCases();
  ByteVec bigList = test::MakeWav(22050, 2, 30000);
  ByteVec list = {'L', 'I', 'S', 'T'};
  // The odd size 70001 needs a pad byte, hence 70002 filler bytes. With the 8-byte chunk header
  // this moves fmt from offset 12 to 70022.
  test::PutLe(list, 70001, 4);
  list.insert(list.end(), 70002, 'x');
  bigList.insert(bigList.begin() + 12, list.begin(), list.end());
  cases.push_back({"wav with fmt past the first window", bigList, ClipFormat::Wav, 30000.0 / 22050});
  ByteVec trailing = test::MakeWav(44100, 1, 100000);
  ByteVec tail = {'i', 'd', '3', ' ', 5, 0, 0, 0, 1, 2, 3, 4, 5, 0};
  trailing.insert(trailing.end(), tail.begin(), tail.end());
  cases.push_back({"long wav with a chunk after its data", trailing, ClipFormat::Wav, 100000.0 / 44100});
  // The first read is short: a header running over its end must be read on, not cut.
  for (std::size_t before : {std::size_t{470}, std::size_t{486}, std::size_t{494}, std::size_t{500}}) {
    // fmt starts at 12 + 8 + before, that is at byte 490, 506, 514 or 520, and takes 24 bytes. The
    // sizes are even, so no pad byte is needed.
    ByteVec straddle = test::MakeWav(16000, 1, 3200);
    ByteVec pad = {'L', 'I', 'S', 'T'};
    test::PutLe(pad, before, 4);
    pad.insert(pad.end(), before, 'p');
    straddle.insert(straddle.begin() + 12, pad.begin(), pad.end());
    cases.push_back({"wav with fmt across the first read's end", straddle, ClipFormat::Wav, 0.2});
  }
  ByteVec bigHead = test::VorbisIdHeader(32000);
  bigHead.resize(900, 0x11);  // more packets in the first page than the first read holds
  // 900 body bytes need four lacing values, so this page is 27 + 4 + 900 = 931 bytes long and the
  // last page starts there.
  ByteVec bigFirst = test::MakeOggPage(0, 7, 0, bigHead);
  ByteVec bigLast = test::MakeOggPage(64000, 7, 1, ByteVec(30, 0x22));
  bigFirst.insert(bigFirst.end(), bigLast.begin(), bigLast.end());
  cases.push_back({"vorbis with a first page longer than the first read", bigFirst, ClipFormat::Ogg, 2.0});
  for (std::size_t audioPages : {std::size_t{250}, std::size_t{260}, std::size_t{600}}) {
    ByteVec s = test::MakeOggPage(0, 7, 0, test::VorbisIdHeader(44100));
    for (std::size_t i = 1; i <= audioPages; ++i) {
      // Bodies of 250 to 256 bytes keep the page starts from falling at a regular spacing.
      // Granules rise by 100 a page, so 250 pages end at 25000 / 44100 s.
      ByteVec page = test::MakeOggPage(i * 100, 7, static_cast<std::uint32_t>(i), ByteVec(250 + i % 7, 0x4f));
      s.insert(s.end(), page.begin(), page.end());
    }
    // Pages of another stream after the end, longer than the search's first window.
    for (std::uint32_t i = 0; i < audioPages / 3; ++i) {
      // Each of these pages takes 27 + 2 + 255 = 284 bytes; after 250 audio pages come 83 of them,
      // 23572 bytes without the wanted serial.
      ByteVec page = test::MakeOggPage(777777, 9, i, ByteVec(255, 0x53));
      s.insert(s.end(), page.begin(), page.end());
    }
    cases.push_back({"long vorbis", s, ClipFormat::Ogg, static_cast<double>(audioPages * 100) / 44100});
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LengthCase& c = cases[i];
    // The index keeps file and clip names unique: some case names occur more than once, and
    // ClipSeconds keeps the lengths it has found.
    const std::string path = "sound/case" + std::to_string(i) + (c.format == ClipFormat::Wav ? ".wav" : ".ogg");
    test::WriteFile(dir.Path() / path, c.bytes);
    auto whole = SoundContent::MeasureSeconds(c.bytes, c.format);
    auto file = SoundContent::MeasureFileSeconds(path, c.format);
    ASSERT_EQ(file.Ok(), whole.Ok()) << c.name;
    if (whole.Ok()) {
      // The two ways must agree exactly; the tolerance check after it catches both being wrong in
      // the same way.
      EXPECT_EQ(*file, *whole) << c.name;
      EXPECT_NEAR(*file, c.seconds, 1e-9) << c.name;
      EXPECT_EQ(SoundContent::ClipSeconds("case" + std::to_string(i), false), *whole) << c.name;
    } else {
      EXPECT_EQ(file.ErrorText(), whole.ErrorText()) << c.name;
    }
  }
}

// Lengths are kept per content root and per kind (effect or music); each change below must give
// the length the files where it now looks say, or keep the one of a root already measured.
TEST_F(SoundContentFiles, KeptLengthsFollowTheRootAndTheKind) {
  test::TempDir other;
  test::WriteFile(dir.Path() / "sound" / "tick.wav", test::MakeWav(8000, 1, 4000));
  test::WriteFile(other.Path() / "sound" / "tick.wav", test::MakeWav(8000, 1, 2000));
  test::WriteFile(other.Path() / "sound" / "theme.wav", test::MakeWav(8000, 1, 8000));
  struct Step {
    const char* what;
    std::filesystem::path root;
    const char* clip;
    bool music;
    double seconds;
  };
  // The order matters. A length kept by clip name alone would still give 0.5 in the second step,
  // and the miss of theme in the first root must not spoil the last step, where the file exists.
  const std::vector<Step> steps = {
      {"first root", dir.Path(), "tick", false, 0.5},
      {"another root", other.Path(), "tick", false, 0.25},
      {"the same clip as music there", other.Path(), "tick", true, 0.25},
      {"a clip only the other root has", other.Path(), "theme", false, 1.0},
      {"back to the first root", dir.Path(), "tick", false, 0.5},
      {"missing in the first root as an effect", dir.Path(), "theme", false, PLACEHOLDER_TONE_SECONDS},
      {"missing in the first root as music", dir.Path(), "theme", true, PLACEHOLDER_MUSIC_SECONDS},
      {"the other root again", other.Path(), "theme", false, 1.0},
  };
  for (const Step& s : steps) {
    Content::SetRoot(s.root);
    EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds(s.clip, s.music), s.seconds) << s.what;
  }
  // Released, a changed file is measured again.
  Content::SetRoot(dir.Path());
  // The new file is 800 / 8000 = 0.1 s long, but tick was already measured under this root, so 0.5
  // stays until ReleaseCache.
  test::WriteFile(dir.Path() / "sound" / "tick.wav", test::MakeWav(8000, 1, 800));
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("tick", false), 0.5) << "kept until released";
  SoundContent::ReleaseCache();
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("tick", false), 0.1) << "measured again once released";
}

TEST_F(SoundContentFiles, BadFileCountsAsMissingWithOneWarning) {
  // These 64 bytes have no RIFF tag and are refused. Two length queries and the direct WarnBadClip
  // call leave one warning between them, so a clip already reported is not reported again by
  // either path.
  test::WriteFile(dir.Path() / "sound" / "broken.wav", ByteVec(64, 0xAB));
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("broken", false), PLACEHOLDER_TONE_SECONDS);
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("broken", false), PLACEHOLDER_TONE_SECONDS);
  SoundContent::WarnBadClip("broken", "decoder said no");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken"), std::string::npos);
}

TEST_F(SoundContentFiles, NamesThatClimbOutOfTheContentFolderFindNothing) {
  // The file does exist at sound/../outside.wav, so a name followed as a plain path would give 1.0
  // s. The placeholder length shows that the name itself was refused.
  test::WriteFile(dir.Path() / "outside.wav", test::MakeWav(8000, 1, 8000));
  EXPECT_FALSE(SoundContent::Find("../outside").has_value());
  EXPECT_DOUBLE_EQ(SoundContent::ClipSeconds("../outside", false), PLACEHOLDER_TONE_SECONDS);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine
