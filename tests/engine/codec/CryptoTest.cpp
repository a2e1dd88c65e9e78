/*
 * Checks hashing, AES and the random and compare helpers against published vectors, against a
 * cipher text from another tool, and by round trips. The vectors fix the exact bytes, which a
 * round trip cannot do, because an error made the same way in both directions cancels out. The AES
 * functions return an optional that is empty for a bad key, IV, cipher text or padding. The key's
 * length picks the variant: 16, 24 or 32 bytes.
 */
#include "engine/codec/Crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Hex.h"

namespace {

using engine::codec::AsBytes;
using engine::codec::AsString;
using engine::codec::Bytes;
using test::FromHex;
using test::ToHex;

// Shared by the SHA-256 and HMAC tables; the SHA-256 test does not read the key.
struct DigestCase {
  const char* name;
  Bytes key;
  std::string data;
  // Compared as text with what ToHex returns, so new entries need the same lower-case digits.
  const char* hex;
};

class Sha256Vectors : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Vectors, MatchesThePublishedDigest) {
  EXPECT_EQ(ToHex(engine::codec::Sha256(AsBytes(GetParam().data))), GetParam().hex);
}

// The TwoBlocks message is 56 bytes long. With the 0x80 byte and the 8-byte length it comes to 65,
// one more than a 64-byte block, so the padding spills into a second one.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    ::testing::Values(DigestCase{"Empty", {}, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      DigestCase{"Abc", {}, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      DigestCase{"TwoBlocks",
                                 {},
                                 "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"}),
    [](const auto& tc) { return std::string(tc.param.name); });

class HmacVectors : public ::testing::TestWithParam<DigestCase> {};

TEST_P(HmacVectors, MatchesThePublishedMac) {
  EXPECT_EQ(ToHex(engine::codec::HmacSha256(GetParam().key, AsBytes(GetParam().data))), GetParam().hex);
}

// The 131-byte key is longer than SHA-256's 64-byte block, so HMAC hashes it first; shorter keys,
// down to the empty one, are filled up with zeros instead.
INSTANTIATE_TEST_SUITE_P(
    Rfc4231, HmacVectors,
    ::testing::Values(
        DigestCase{"Case1", Bytes(20, 0x0b), "Hi There",
                   "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        DigestCase{"Case2ShortKey", Bytes{'J', 'e', 'f', 'e'}, "what do ya want for nothing?",
                   "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        DigestCase{"Case6KeyLongerThanBlock", Bytes(131, 0xaa),
                   "Test Using Larger Than Block-Size Key - Hash Key First",
                   "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        DigestCase{"EmptyKeyAndData", {}, "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// FIPS-197 appendix C: the first cipher block is the bare AES of the vector's block; PKCS#7 then
// adds a whole block of 0x10 bytes, as any other AES tool pads a 16-byte message.
TEST(Aes, EcbMatchesFips197) {
  const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
  const auto aes128 = engine::codec::AesEcbEncrypt(FromHex("000102030405060708090a0b0c0d0e0f"), plain);
  ASSERT_TRUE(aes128.has_value());
  EXPECT_EQ(ToHex(*aes128), "69c4e0d86a7b0430d8cdb78070b4c55a954f64f2e4e86e9eee82d20216684899");
  const auto aes256 =
      engine::codec::AesEcbEncrypt(FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"), plain);
  ASSERT_TRUE(aes256.has_value());
  // Only the first 16 bytes belong to the vector; the block after them is encrypted padding.
  EXPECT_EQ(ToHex(*aes256).substr(0, 32), "8ea2b7ca516745bfeafc49904b496089");
}

// NIST SP 800-38A F.2.5 (CBC-AES256), with the PKCS#7 block that standard tools append.
TEST(Aes, CbcMatchesSp800_38a) {
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // Four blocks of 16 bytes, for which the expected cipher text has five. FromHex must skip the
  // spaces inside these strings.
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b"
      "3f461796d6b0d6b2e0c2a72b4d80e644");
  const auto encrypted = engine::codec::AesCbcEncrypt(key, iv, plain);
  ASSERT_TRUE(encrypted.has_value());
  EXPECT_EQ(ToHex(*encrypted), ToHex(cipher));
  const auto decrypted = engine::codec::AesCbcDecrypt(key, iv, cipher);
  ASSERT_TRUE(decrypted.has_value());
  EXPECT_EQ(*decrypted, plain);
}

// A table-cache file as `openssl enc -aes-128-ecb | base64` writes it.
TEST(Aes, ReadsATableCacheWrittenByAnotherTool) {
  // 44 symbols with one pad decode to 32 bytes, the size of a 20-byte text padded to two blocks.
  const auto cipher = engine::codec::Base64Decode("2q+Uhp2BhY0KOTe3SqekU81mCp58TRhNn482JWgoRFk=");
  ASSERT_TRUE(cipher.has_value());
  // The key is the 16 characters themselves. Read as hex digits they would give 8 bytes, which is
  // no AES key length.
  const auto plain = engine::codec::AesEcbDecrypt(AsBytes("0123456789abcdef"), *cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(AsString(*plain), "chipfall table cache");
}

TEST(Aes, PadsToTheNextWholeBlock) {
  const Bytes key(16, 7);
  // The size is (n / 16 + 1) * 16, so 15 grows to 16 but 16 grows to 32. Padding adds at least one
  // byte even to a full block, since decryption reads the last byte to know how much to remove.
  for (const auto& [plainLength, cipherLength] : {std::pair{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}}) {
    const auto cipher = engine::codec::AesEcbEncrypt(key, Bytes(static_cast<std::size_t>(plainLength), 'p'));
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(cipher->size(), static_cast<std::size_t>(cipherLength)) << plainLength;
  }
}

TEST(Aes, RoundTripsEveryKeySizeAndMode) {
  const Bytes iv = engine::codec::RandomBytes(16);
  for (std::size_t keyLength : {16u, 24u, 32u}) {
    const Bytes key = engine::codec::RandomBytes(keyLength);
    // An empty text encrypts to one block of padding, and 1000 bytes to 1008.
    for (std::size_t length : {0u, 5u, 16u, 1000u}) {
      const Bytes plain = engine::codec::RandomBytes(length);
      const auto cbc = engine::codec::AesCbcEncrypt(key, iv, plain);
      const auto ecb = engine::codec::AesEcbEncrypt(key, plain);
      ASSERT_TRUE(cbc && ecb);
      // An empty optional does not equal any Bytes value, so a failed decryption fails this check
      // as well.
      EXPECT_EQ(engine::codec::AesCbcDecrypt(key, iv, *cbc), plain);
      EXPECT_EQ(engine::codec::AesEcbDecrypt(key, *ecb), plain);
    }
  }
}

TEST(Aes, RefusesBadKeysIvsAndCipherTexts) {
  const Bytes key(16, 1);
  const Bytes iv(16, 2);
  const Bytes block(16, 3);
  EXPECT_FALSE(engine::codec::AesEcbEncrypt(Bytes(15, 1), block));
  EXPECT_FALSE(engine::codec::AesCbcEncrypt(Bytes(33, 1), iv, block));
  EXPECT_FALSE(engine::codec::AesCbcEncrypt(key, Bytes(8, 2), block));
  // Padding makes even an empty plain text 16 bytes long, so no valid cipher text is empty.
  EXPECT_FALSE(engine::codec::AesCbcDecrypt(key, iv, Bytes{}));
  EXPECT_FALSE(engine::codec::AesEcbDecrypt(key, Bytes(15, 3)));
  EXPECT_FALSE(engine::codec::AesEcbDecrypt(key, Bytes(17, 3)));
}

TEST(Aes, RefusesABadPadding) {
  // 15 bytes pad with a single 0x01; flipping the IV turns it into 0x11, which no padding can be.
  const Bytes key(16, 1);
  Bytes iv(16, 2);
  const auto cipher = engine::codec::AesCbcEncrypt(key, iv, Bytes(15, 'a'));
  ASSERT_TRUE(cipher.has_value());
  // CBC decryption xors the IV into the first block, so a flipped IV bit flips the same bit of the
  // plain text. Byte 15 is the pad byte here, and 0x11 is 17, more than a block holds.
  iv[15] ^= 0x10;
  EXPECT_FALSE(engine::codec::AesCbcDecrypt(key, iv, *cipher).has_value());
}

TEST(Crypto, ConstantTimeEqualComparesContentAndLength) {
  const Bytes a = {1, 2, 3, 4};
  EXPECT_TRUE(engine::codec::ConstantTimeEqual(a, Bytes{1, 2, 3, 4}));
  EXPECT_TRUE(engine::codec::ConstantTimeEqual(Bytes{}, Bytes{}));
  // The three unequal cases differ in the first byte, in the last byte, and in length alone, so a
  // comparison that left out either end or stopped at the shorter input would be caught.
  EXPECT_FALSE(engine::codec::ConstantTimeEqual(a, Bytes{0, 2, 3, 4}));
  EXPECT_FALSE(engine::codec::ConstantTimeEqual(a, Bytes{1, 2, 3, 5}));
  EXPECT_FALSE(engine::codec::ConstantTimeEqual(a, Bytes{1, 2, 3}));
}

TEST(Crypto, RandomBytesHaveTheLengthAskedAndDiffer) {
  EXPECT_TRUE(engine::codec::RandomBytes(0).empty());
  const Bytes a = engine::codec::RandomBytes(32);
  const Bytes b = engine::codec::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);  // equal by chance with probability 2^-256
}

}  // namespace
