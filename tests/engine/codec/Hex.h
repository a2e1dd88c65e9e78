/*
 * Turns hex text into bytes and back, so that tests can state expected bytes as readable strings.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/codec/Bytes.h"

namespace test {

// Known-answer vectors are published in hex; spaces between groups are allowed for readability.
inline engine::codec::Bytes FromHex(std::string_view hex) {
  // Anything outside 0-9 and a-f is taken as A-F, so the input must hold only hex digits and
  // spaces.
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
  };
  engine::codec::Bytes out;
  // -1 means no digit is waiting; 0 cannot, being a valid first digit. "2d" gives 2 * 16 + 13 =
  // 45.
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    if (high < 0) {
      high = nibble(c);
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + nibble(c)));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(engine::codec::ByteView bytes) {
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

}  // namespace test
