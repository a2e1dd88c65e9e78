#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Continuation bytes are 10xxxxxx; everything else starts a code point (invalid bytes count as
// one each, as the font draws them).
inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline int Count(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (!IsContinuation(c)) ++n;
  }
  return n;
}

// Byte offset of code point `index` (the end when past it).
inline size_t Offset(std::string_view s, int index) {
  if (index <= 0) return 0;
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      if (n == index) return i;
      ++n;
    }
  }
  return s.size();
}

// The bytes of the next code point starting at byte `i`.
inline size_t NextLength(std::string_view s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && IsContinuation(s[j])) ++j;
  return j - i;
}

}  // namespace engine::utf8
