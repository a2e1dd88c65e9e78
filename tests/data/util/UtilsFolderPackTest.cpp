/*
 * Checks packing a folder of .vBugSlice files into one gzip file and unpacking it again. The
 * stream inside is a run of records, a path and its data, both preceded by a length. Some tests go
 * through Utils in both directions; others build the stream by hand with PutRecord or Raw and pack
 * it with WritePacked, so reader and writer are also checked separately. Refused archives are
 * judged by the files left on disk as well as by the returned status. The files live in a TempDir
 * that belongs to the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/util/Utils.h"
#include "engine/codec/Gzip.h"
#include "engine/codec/Utf16.h"
#include "support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::codec::Bytes;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next call reads them.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened reads as empty, so a comparison with empty text does not show that
// the file exists; FilesUnder does.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Paths are relative with forward slashes, and sorted because directory iteration has no fixed
// order. A missing root gives an empty list, so "nothing was written" also holds where the folder
// was never made.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) out.push_back(entry.path().lexically_relative(root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Writes the low byte first, so 13 becomes 0D 00 00 00. Going through unsigned gives negative
// lengths their two's complement bytes: -1 becomes four FF bytes.
void PutInt32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(u >> s));
}

// One record as the format lays it out, built by hand so the test does not trust the writer.
void PutRecord(Bytes& out, const std::string& path, const std::string& data) {
  const Bytes utf16 = engine::codec::Utf8ToUtf16Le(path);
  // The path length counts UTF-16 code units, not bytes, while the data length further down counts
  // bytes. For "s/x.vBugSlice" it is 13, followed by 26 bytes of path.
  PutInt32(out, static_cast<std::int32_t>(utf16.size() / 2));
  out.insert(out.end(), utf16.begin(), utf16.end());
  PutInt32(out, static_cast<std::int32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

void WritePacked(const fs::path& file, const Bytes& stream) {
  const Bytes packed = engine::codec::GzipDeflate(stream);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
}

class FolderPack : public ::testing::Test {
 protected:
  // Must stay the first member, as the paths below are initialized from it in declaration order.
  test::TempDir temp;
  fs::path source = temp.Path() / "source";
  fs::path target = temp.Path() / "target";
  fs::path packed = temp.Path() / "packed.gz";
};

TEST_F(FolderPack, RoundTripKeepsEverySliceAndOnlySlices) {
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end: three raw bytes, a space and "slice" make 9.
  const std::string binary("\0\x01\xff slice", 9);
  WriteFile(source / "a.vBugSlice", "first");
  WriteFile(source / "deep" / "er" / "b.vBugSlice", binary);
  WriteFile(source / "한글.vBugSlice", "unicode name");
  WriteFile(source / "notes.txt", "not packed");
  WriteFile(source / "empty.vBugSlice", "");

  ASSERT_TRUE(Utils::CompressDirectory(source, packed).Ok());
  // The old content is longer than "first", so writing over it without truncating would leave a
  // visible tail.
  WriteFile(target / "a.vBugSlice", "an older file is replaced");
  const engine::Status unpacked = Utils::DecompressToDirectory(packed, target);
  ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();

  EXPECT_EQ(FilesUnder(target),
            (std::vector<std::string>{"a.vBugSlice", "deep/er/b.vBugSlice", "empty.vBugSlice", "한글.vBugSlice"}));
  EXPECT_EQ(ReadFile(target / "a.vBugSlice"), "first");
  EXPECT_EQ(ReadFile(target / "deep" / "er" / "b.vBugSlice"), binary);
  EXPECT_EQ(ReadFile(target / "한글.vBugSlice"), "unicode name");
}

TEST_F(FolderPack, WritesTheRecordLayoutOfTheFormat) {
  WriteFile(source / "s" / "x.vBugSlice", "data");
  ASSERT_TRUE(Utils::CompressDirectory(source, packed).Ok());
  const std::string file = ReadFile(packed);
  auto stream = engine::codec::GzipInflate(engine::codec::AsBytes(file));
  ASSERT_TRUE(stream.Ok());
  Bytes expected;
  PutRecord(expected, "s/x.vBugSlice", "data");
  // Comparing the inflated stream rather than the packed file keeps the test independent of how
  // gzip compresses.
  EXPECT_EQ(*stream, expected);
}

TEST_F(FolderPack, ReadsArchivesWrittenWithWindowsSeparators) {
  Bytes stream;
  PutRecord(stream, "sub\\w.vBugSlice", "win");
  WritePacked(packed, stream);
  ASSERT_TRUE(Utils::DecompressToDirectory(packed, target).Ok());
  // The backslash has to become a folder level on any platform, not a character in the file name.
  EXPECT_EQ(ReadFile(target / "sub" / "w.vBugSlice"), "win");
}

struct BadArchive {
  const char* name;
  Bytes stream;
};

// The path under test comes second, so a reader that wrote records as it went would already have
// put good.vBugSlice on disk. The paths have to be checked before the first write.
Bytes WithRecord(const std::string& path) {
  Bytes b;
  // A good record first: a bad archive must not leave even that behind.
  PutRecord(b, "good.vBugSlice", "ok");
  PutRecord(b, path, "escaped");
  return b;
}

// Takes the lengths apart from the contents so that they can disagree, which PutRecord can't
// express.
Bytes Raw(std::int32_t pathUnits, const std::string& path, std::int32_t dataLength, const std::string& data) {
  Bytes b;
  PutInt32(b, pathUnits);
  const Bytes utf16 = engine::codec::Utf8ToUtf16Le(path);
  b.insert(b.end(), utf16.begin(), utf16.end());
  PutInt32(b, dataLength);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

class FolderUnpackRefuses : public ::testing::TestWithParam<BadArchive> {};

TEST_P(FolderUnpackRefuses, ABadArchiveWritesNothing) {
  test::TempDir temp;
  // The target lies two levels down, so a path that climbs out with ".." still lands under temp,
  // where the listing at the end finds it.
  const fs::path target = temp.Path() / "inner" / "target";
  const fs::path packed = temp.Path() / "bad.gz";
  fs::create_directories(target);
  WritePacked(packed, GetParam().stream);

  const engine::Status status = Utils::DecompressToDirectory(packed, target);
  EXPECT_FALSE(status.Ok());
  EXPECT_FALSE(status.ErrorText().empty());
  EXPECT_EQ(FilesUnder(temp.Path()), (std::vector<std::string>{"bad.gz"})) << status.ErrorText();
}

// The first eight archives have well-formed records with a path that must be refused, with either
// kind of slash. The others break the lengths: PathPastTheEnd claims 100 units but has 5,
// DataLengthMissing stops right after the path "ab", and DataPastTheEnd claims 1000 bytes but has
// 3.
INSTANTIATE_TEST_SUITE_P(
    Archives, FolderUnpackRefuses,
    ::testing::Values(
        BadArchive{"ParentOfTheFolder", WithRecord("../x")}, BadArchive{"ParentInTheMiddle", WithRecord("sub/../../x")},
        BadArchive{"ParentWithBackslash", WithRecord("sub\\..\\..\\x")}, BadArchive{"Absolute", WithRecord("/tmp/x")},
        BadArchive{"AbsoluteBackslash", WithRecord("\\x")}, BadArchive{"DriveLetter", WithRecord("C:\\x")},
        BadArchive{"EmptyPath", WithRecord("")}, BadArchive{"OnlyDots", WithRecord("./.")},
        BadArchive{"NegativePathLength", Raw(-1, "", 0, "")}, BadArchive{"PathPastTheEnd", Raw(100, "short", 0, "")},
        BadArchive{"DataLengthMissing", Bytes{2, 0, 0, 0, 'a', 0, 'b', 0}},
        BadArchive{"NegativeDataLength", Raw(1, "a", -5, "")}, BadArchive{"DataPastTheEnd", Raw(1, "a", 1000, "abc")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FolderPack, AFolderLinkLeadingOutsideIsNotFollowed) {
  const fs::path outside = temp.Path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(target);
  // The record's path has no ".." and is not absolute, so its text alone looks acceptable. Only
  // looking at what is on disk shows that it leads out of the target.
  fs::create_directory_symlink(outside, target / "link");
  Bytes stream;
  PutRecord(stream, "link/x.vBugSlice", "escaped");
  WritePacked(packed, stream);
  EXPECT_FALSE(Utils::DecompressToDirectory(packed, target).Ok());
  EXPECT_TRUE(FilesUnder(outside).empty());
}

TEST_F(FolderPack, AnArchiveInflatingPastTheCapIsRefused) {
  Bytes stream;
  PutRecord(stream, "big.vBugSlice", std::string(100000, 'z'));
  WritePacked(packed, stream);
  // The cap applies to the inflated size. A run of 100000 equal bytes packs into far less than
  // 4096, so the size of the file on disk would not reveal it.
  const engine::Status status = Utils::DecompressToDirectory(packed, target, 4096);
  EXPECT_FALSE(status.Ok());
  EXPECT_TRUE(FilesUnder(target).empty());
}

TEST_F(FolderPack, MissingOrNonGzipInputIsAClearError) {
  EXPECT_FALSE(Utils::DecompressToDirectory(temp.Path() / "absent.gz", target).Ok());
  // Plain text lacks the gzip header, so unpacking fails before any record is read.
  WriteFile(packed, "plain text, not gzip");
  EXPECT_FALSE(Utils::DecompressToDirectory(packed, target).Ok());
  EXPECT_FALSE(Utils::CompressDirectory(temp.Path() / "absent", packed).Ok());
}

TEST_F(FolderPack, FewerThanFourTrailingBytesEndTheArchive) {
  Bytes stream;
  PutRecord(stream, "a.vBugSlice", "x");
  // Three bytes can't hold another length field, so they count as the end and not as a broken
  // record. A stream that stops after a path, as in DataLengthMissing, is still an error.
  stream.insert(stream.end(), {1, 2, 3});
  WritePacked(packed, stream);
  ASSERT_TRUE(Utils::DecompressToDirectory(packed, target).Ok());
  EXPECT_EQ(FilesUnder(target), (std::vector<std::string>{"a.vBugSlice"}));
}

}  // namespace
}  // namespace game
