/*
 * Checks gzip packing and unpacking with round trips, joined members, size caps and damaged input.
 * ZeroBomb builds a small file that unpacks to a huge one, and the cap tests expect GzipInflate to
 * refuse it. The damage cases spoil good GzipDeflate output in one way each and look for a phrase
 * in the error text, so changing the wording of those errors breaks tests here. Each result is
 * asserted to be Ok before it is dereferenced.
 */
#include "engine/codec/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "engine/codec/Crypto.h"
#include "engine/codec/LargestAllocation.h"

namespace {

using engine::codec::AsBytes;
using engine::codec::Bytes;
using engine::codec::GzipDeflate;
using engine::codec::GzipInflate;
using engine::codec::LooksGzipped;

// Shifts of 0, 8, 16 and 24 bits put the lowest byte first, the order a gzip trailer uses: 3 MiB,
// 0x00300000, is written as 00 00 30 00.
void PutLe32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A valid gzip file of `mebibytes` MiB of zeros, built without holding the zeros: one fully
// flushed deflate segment for 1 MiB is self-contained, so repeating it repeats the output.
Bytes ZeroBomb(std::uint32_t mebibytes) {
  const Bytes zeros(1u << 20, 0);
  // zlib reads the allocator fields during init, and zeroed ones select its default allocator.
  z_stream zs{};
  // The negative window size asks for raw deflate, without header or trailer, because both are
  // written by hand below.
  deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  Bytes segment(deflateBound(&zs, static_cast<uLong>(zeros.size())) + 64);
  zs.next_in = const_cast<Bytef*>(zeros.data());
  zs.avail_in = static_cast<uInt>(zeros.size());
  zs.next_out = segment.data();
  zs.avail_out = static_cast<uInt>(segment.size());
  deflate(&zs, Z_FULL_FLUSH);
  segment.resize(zs.total_out);
  Bytes last(64);
  zs.next_out = last.data();
  zs.avail_out = static_cast<uInt>(last.size());
  deflate(&zs, Z_FINISH);
  // total_out runs on across both deflate calls, so the segment's size is taken off to leave the
  // length of the closing block alone.
  last.resize(zs.total_out - segment.size());
  deflateEnd(&zs);

  Bytes out = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};
  uLong crc = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
  const uLong crcOfMiB = crc;
  for (std::uint32_t i = 0; i < mebibytes; ++i) {
    out.insert(out.end(), segment.begin(), segment.end());
    // The checksum already covers the first MiB, so it is extended only from the second on: 3 MiB
    // takes two combines. This also means the count must be at least 1 for data and checksum to
    // agree.
    if (i > 0) crc = crc32_combine(crc, crcOfMiB, static_cast<z_off_t>(zeros.size()));
  }
  out.insert(out.end(), last.begin(), last.end());
  PutLe32(out, static_cast<std::uint32_t>(crc));
  // The gzip length field is 32 bits wide; 1024 MiB gives 2^30, which still fits.
  PutLe32(out, mebibytes << 20);
  return out;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

struct RoundTripCase {
  const char* name;
  Bytes data;
};

class GzipRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GzipRoundTrip, InflatesWhatItDeflates) {
  const Bytes& data = GetParam().data;
  const Bytes packed = GzipDeflate(data);
  EXPECT_TRUE(LooksGzipped(packed));
  const auto unpacked = GzipInflate(packed);
  ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();
  EXPECT_EQ(*unpacked, data);
}

// The empty case must still produce a stream with the gzip magic, and the repetitive one makes the
// inflater grow its output far beyond the size of its input.
INSTANTIATE_TEST_SUITE_P(Cases, GzipRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", {}}, RoundTripCase{"Short", Text("hello")},
                                           RoundTripCase{"Repetitive", Bytes(3'000'000, 'a')},
                                           // Random bytes do not compress, so output outgrows input.
                                           RoundTripCase{"Incompressible", engine::codec::RandomBytes(300'000)}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Gzip, InflatesZlibStreamsToo) {
  const Bytes data = Text("{\"table\":[1,2,3]}");
  // compressBound gives the worst-case size. compress2 then overwrites packedSize with the real
  // one, and the buffer is cut to it so that no unused bytes trail the stream.
  Bytes packed(compressBound(static_cast<uLong>(data.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  ASSERT_EQ(compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
  packed.resize(packedSize);
  EXPECT_FALSE(LooksGzipped(packed));
  const auto unpacked = GzipInflate(packed);
  ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();
  EXPECT_EQ(*unpacked, data);
}

TEST(Gzip, ReadsConcatenatedMembersAsOneFile) {
  // Each call yields a complete member with its own header and trailer, so the inflater has to
  // start again after the first trailer and append to the same output.
  Bytes packed = GzipDeflate(Text("first,"));
  const Bytes second = GzipDeflate(Text("second"));
  packed.insert(packed.end(), second.begin(), second.end());
  const auto unpacked = GzipInflate(packed);
  ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();
  EXPECT_EQ(*unpacked, Text("first,second"));
}

// Output of exactly the cap passes and one byte more fails: 100000 bytes fit a cap of 100000 but
// not one of 99999, and the error names the cap.
TEST(Gzip, CapIsInclusive) {
  const Bytes data(100'000, 'z');
  const Bytes packed = GzipDeflate(data);
  EXPECT_TRUE(GzipInflate(packed, data.size()).Ok());
  const auto over = GzipInflate(packed, data.size() - 1);
  ASSERT_FALSE(over.Ok());
  EXPECT_NE(over.ErrorText().find("cap of 99999 bytes"), std::string::npos) << over.ErrorText();
}

// Guards the two bomb tests below: if the builder made a broken file, they could see an error that
// has nothing to do with size.
TEST(Gzip, BombBuilderMakesValidGzip) {
  const auto unpacked = GzipInflate(ZeroBomb(3));
  ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();
  EXPECT_EQ(*unpacked, Bytes(3u << 20, 0));
}

TEST(Gzip, RefusesABombWithoutAllocatingPastTheCap) {
  const Bytes bomb = ZeroBomb(1024);  // 1 GiB of zeros in about 1 MB
  // Not a power of two, so output storage that simply doubled would overshoot it.
  constexpr std::size_t CAP = 50'000'000;
  // Watching starts only after the bomb is built and stops before the error text is examined, so
  // the figure covers the inflate call alone.
  test::StartWatchingAllocations();
  const auto unpacked = GzipInflate(bomb, CAP);
  const std::size_t largestAllocation = test::StopWatchingAllocations();
  ASSERT_FALSE(unpacked.Ok());
  EXPECT_NE(unpacked.ErrorText().find("exceeds the cap of 50000000 bytes"), std::string::npos) << unpacked.ErrorText();
  // A figure of zero would mean the replaced allocator saw nothing, and the upper limit below
  // would then hold without proving anything.
  EXPECT_GT(largestAllocation, 0u);
  EXPECT_LE(largestAllocation, CAP);
}

TEST(Gzip, RefusesABombUnderTheDefaultCap) {
  const auto unpacked = GzipInflate(ZeroBomb(1024));
  ASSERT_FALSE(unpacked.Ok());
  EXPECT_NE(unpacked.ErrorText().find("exceeds the cap"), std::string::npos) << unpacked.ErrorText();
}

// The damage function takes its own copy of a good file and returns the spoiled one; errorHas is a
// phrase the error must contain.
struct DamageCase {
  const char* name;
  Bytes (*damage)(Bytes);
  const char* errorHas;
};

class GzipDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(GzipDamaged, IsAnError) {
  Bytes source;
  // The values repeat every 251 bytes and stay below 251, so each fits in a byte.
  for (int i = 0; i < 2000; ++i) source.push_back(static_cast<std::uint8_t>(i * 7 % 251));
  const auto result = GzipInflate(GetParam().damage(GzipDeflate(source)));
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.ErrorText().find(GetParam().errorHas), std::string::npos) << result.ErrorText();
}

// A gzip file ends in eight bytes, the checksum and then the length. Cutting 3 bytes lands inside
// them, size - 12 is the fourth byte before them, and size - 4 is the lowest length byte, which
// turns 2000 into 2001. The appended letters are not gzip magic, so they cannot pass for another
// member.
INSTANTIATE_TEST_SUITE_P(
    Cases, GzipDamaged,
    ::testing::Values(DamageCase{"EmptyInput", [](Bytes) { return Bytes{}; }, "truncated"},
                      DamageCase{"HeaderOnly", [](Bytes b) { return Bytes(b.begin(), b.begin() + 10); }, "truncated"},
                      DamageCase{"CutMidStream", [](Bytes b) { return Bytes(b.begin(), b.begin() + b.size() / 2); },
                                 "truncated"},
                      DamageCase{"CutInTrailer", [](Bytes b) { return Bytes(b.begin(), b.end() - 3); }, "truncated"},
                      DamageCase{"BadMagic",
                                 [](Bytes b) {
                                   b[1] = 0x8c;
                                   return b;
                                 },
                                 "corrupt"},
                      DamageCase{"FlippedPayloadByteFailsTheCheck",
                                 [](Bytes b) {
                                   b[b.size() - 12] ^= 0x55;
                                   return b;
                                 },
                                 "corrupt"},
                      DamageCase{"WrongLengthInTrailer",
                                 [](Bytes b) {
                                   b[b.size() - 4] ^= 1;
                                   return b;
                                 },
                                 "corrupt"},
                      DamageCase{"TrailingGarbage",
                                 [](Bytes b) {
                                   b.push_back('x');
                                   b.push_back('y');
                                   return b;
                                 },
                                 "after the stream"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Gzip, LooksGzippedChecksTheMagic) {
  EXPECT_FALSE(LooksGzipped({}));
  EXPECT_FALSE(LooksGzipped(Bytes{0x1f}));
  EXPECT_FALSE(LooksGzipped(AsBytes("{\"a\":1}")));
  EXPECT_TRUE(LooksGzipped(Bytes{0x1f, 0x8b}));
}

}  // namespace
