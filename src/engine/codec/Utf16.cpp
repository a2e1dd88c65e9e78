/*
 * Converts text between UTF-8 and little-endian UTF-16, one code point at a time, and counts the
 * UTF-16 units a UTF-8 string needs. The three functions that read UTF-8 share NextCodePoint,
 * which moves the caller's index on by at least one byte, so their loops end on any input. The
 * other direction joins surrogate pairs itself and writes through AppendUtf8.
 */
#include "engine/codec/Utf16.h"

#include <cstdint>

namespace engine::codec {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at text[i] and advances i. An ill-formed sequence yields U+FFFD and
// consumes only its maximal valid prefix (at least one byte), as Unicode recommends, so one bad
// byte never swallows the good text after it.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;

  int trail = 0;
  char32_t cp = 0;
  // The second byte's range excludes overlong forms, encoded surrogates and values past U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Continuation bytes without a lead, C0 and C1 (which could only start overlong forms) and F5
    // upwards land here, with just that one byte consumed.
    return REPLACEMENT;
  }
  for (int k = 0; k < trail; ++k) {
    if (i >= text.size()) return REPLACEMENT;
    const std::uint8_t b = byte(i);
    // The offending byte is not consumed, because i moves only after this test: E2 41 gives U+FFFD
    // and then 'A'.
    if (b < low || b > high) return REPLACEMENT;
    // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
    low = 0x80;
    high = 0xBF;
    // Each trailing byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
    ++i;
  }
  return cp;
}

void PutUnit(Bytes& out, std::uint32_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

// Expects a code point up to U+10FFFF that is not a surrogate; nothing is checked here.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(NextCodePoint(utf8, i));
  return out;
}

namespace {

bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

Bytes Utf8ToUtf16Le(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x10000) {
      PutUnit(out, cp);
    } else {
      // U+1F600 leaves v = 0xF600, which splits into 0x3D and 0x200 and so into the units D83D
      // DE00.
      const std::uint32_t v = cp - 0x10000;
      PutUnit(out, 0xD800 + (v >> 10));
      PutUnit(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string Utf16LeToUtf8(ByteView utf16le) {
  std::string out;
  // A unit grows to at most three bytes, and the extra three hold the U+FFFD of an odd last byte.
  out.reserve(utf16le.size() / 2 * 3 + 3);
  const std::size_t units = utf16le.size() / 2;
  const auto unit = [&](std::size_t k) {
    return std::uint32_t{utf16le[2 * k]} | (std::uint32_t{utf16le[2 * k + 1]} << 8);
  };
  for (std::size_t k = 0; k < units; ++k) {
    const std::uint32_t u = unit(k);
    // The following unit is consumed only when it completes the pair; otherwise it is looked at by
    // itself in the next round.
    if (IsHighSurrogate(u) && k + 1 < units && IsLowSurrogate(unit(k + 1))) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
      ++k;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, REPLACEMENT);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (utf16le.size() % 2 != 0) AppendUtf8(out, REPLACEMENT);
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < utf8.size();) length += NextCodePoint(utf8, i) < 0x10000 ? 1 : 2;
  return length;
}

}  // namespace engine::codec
