/*
 * Converts bytes to Base64 text and back. The decode table is built from the encoder's alphabet at
 * compile time, so both directions agree on every symbol. Encoding turns three bytes into four
 * symbols and pads the last group; decoding gathers six bits per symbol and gives nullopt on
 * malformed text.
 */
#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine::codec {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t NOT_BASE64 = -1;
constexpr std::int8_t SKIP = -2;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(NOT_BASE64);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<unsigned char>(c)] = SKIP;
  return table;
}
constexpr std::array<std::int8_t, 256> DECODE = MakeDecodeTable();

}  // namespace

std::string Base64Encode(ByteView data) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += ALPHABET[(n >> 6) & 63];
    out += ALPHABET[n & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    // Absent bytes count as zero bits: a lone 0x4D yields symbols 19 and 16, hence "TQ==".
    std::uint32_t n = std::uint32_t{data[i]} << 16;
    if (rest == 2) n |= std::uint32_t{data[i + 1]} << 8;
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    const std::int8_t v = DECODE[static_cast<unsigned char>(c)];
    if (v == SKIP) continue;
    // The table holds NOT_BASE64 for '=', so this test must come before the rejection below.
    if (c == '=') {
      ++padding;
      continue;
    }
    // Data after padding means two encodings were glued together or the text is damaged.
    if (v == NOT_BASE64 || padding > 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    if (++symbols % 4 == 0) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
    }
  }
  // A last group of 2 or 3 symbols carries 1 or 2 bytes; a lone symbol carries none, and any
  // padding present must be exactly what completes the group.
  const std::size_t tail = symbols % 4;
  if (tail == 1) return std::nullopt;
  // The outer % 4 makes a full last group (tail 0) expect no padding; "TQ=" fails, having one '='
  // where tail 2 needs two.
  if (padding != 0 && padding != (4 - tail) % 4) return std::nullopt;
  // Two symbols hold 12 bits and three hold 18, so the surplus low 4 or 2 bits are shifted out.
  if (tail == 2) {
    out.push_back(static_cast<std::uint8_t>(bits >> 4));
  } else if (tail == 3) {
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace engine::codec
