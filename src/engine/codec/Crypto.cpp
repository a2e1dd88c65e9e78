#include "engine/codec/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <random>

namespace engine::codec {
namespace {

constexpr std::size_t AES_BLOCK = 16;
// OpenSSL takes int lengths; longer inputs go through in pieces.
constexpr std::size_t MAX_PIECE = 1u << 30;

enum class Mode { Ecb, Cbc };
enum class Direction { Decrypt = 0, Encrypt = 1 };

const EVP_CIPHER* AesCipher(Mode mode, std::size_t keyLength) {
  switch (keyLength) {
    case 16:
      return mode == Mode::Ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 24:
      return mode == Mode::Ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 32:
      return mode == Mode::Ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

std::optional<Bytes> AesRun(Mode mode, Direction direction, ByteView key, ByteView iv, ByteView input) {
  const EVP_CIPHER* cipher = AesCipher(mode, key.size());
  if (cipher == nullptr) return std::nullopt;
  if (mode == Mode::Cbc && iv.size() != AES_BLOCK) return std::nullopt;
  // A cipher text is whole padded blocks, at least one.
  if (direction == Direction::Decrypt && (input.empty() || input.size() % AES_BLOCK != 0)) return std::nullopt;

  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  // PKCS#7 padding is EVP's default, which is what keeps shipped files readable.
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), mode == Mode::Cbc ? iv.data() : nullptr,
                        static_cast<int>(direction)) != 1) {
    return std::nullopt;
  }
  Bytes out(input.size() + AES_BLOCK);
  std::size_t written = 0;
  for (std::size_t done = 0; done < input.size();) {
    const std::size_t piece = std::min(MAX_PIECE, input.size() - done);
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &len, input.data() + done, static_cast<int>(piece)) != 1) {
      return std::nullopt;
    }
    written += static_cast<std::size_t>(len);
    done += piece;
  }
  int len = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &len) != 1) return std::nullopt;  // bad padding
  written += static_cast<std::size_t>(len);
  out.resize(written);
  return out;
}

}  // namespace

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  for (std::size_t done = 0; done < count;) {
    const std::size_t piece = std::min(MAX_PIECE, count - done);
    if (RAND_bytes(out.data() + done, static_cast<int>(piece)) != 1) {
      // OpenSSL seeds from the kernel, so this should not happen; the kernel's generator behind
      // random_device is still strong, where zeros or a seeded PRNG would not be.
      std::random_device device;
      for (std::size_t i = done; i < count; ++i) out[i] = static_cast<std::uint8_t>(device());
      break;
    }
    done += piece;
  }
  return out;
}

Bytes Sha256(ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr);
  out.resize(len);
  return out;
}

Bytes HmacSha256(ByteView key, ByteView data) {
  // An empty span may carry a null pointer, which some OpenSSL versions take as "no key" and refuse.
  static const unsigned char EMPTY = 0;
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.empty() ? &EMPTY : key.data(), static_cast<int>(key.size()),
       data.empty() ? &EMPTY : data.data(), data.size(), out.data(), &len);
  out.resize(len);
  return out;
}

bool ConstantTimeEqual(ByteView a, ByteView b) {
  // The length of a MAC is public; only its content must not leak through timing.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv16, ByteView plain) {
  return AesRun(Mode::Cbc, Direction::Encrypt, key, iv16, plain);
}
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv16, ByteView cipher) {
  return AesRun(Mode::Cbc, Direction::Decrypt, key, iv16, cipher);
}
std::optional<Bytes> AesEcbEncrypt(ByteView key, ByteView plain) {
  return AesRun(Mode::Ecb, Direction::Encrypt, key, {}, plain);
}
std::optional<Bytes> AesEcbDecrypt(ByteView key, ByteView cipher) {
  return AesRun(Mode::Ecb, Direction::Decrypt, key, {}, cipher);
}

}  // namespace engine::codec
