/*
 * Turns raw level text into pieces and numbers, and builds the messages that tell where a text was
 * at fault. The strict readers answer nullopt for bad input, and the tolerant ones wrap them and
 * turn that into 0. Notes about applied defaults reach their log through a thread-local pointer to
 * the innermost live DefaultsLog, so a reader needs no log parameter.
 */
#include "board/model/LevelText.h"

#include <charconv>
#include <cstdio>

namespace game::level_text {

bool IsNothing(std::string_view text) { return text.empty() || text == "NULL"; }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into the caller's text, which must outlive them.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    // After a trailing separator start equals text.size(), which substr still accepts, so "a,"
    // ends with an empty piece.
    start = at + 1;
  }
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<std::int32_t> ParseInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes "-" but not "+"; the server's number reader took both.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus and then read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Success needs the whole text consumed: "12a" stops at the 'a' and fails, and "3000000000"
  // fails as out of range.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int32_t TolerantInt(std::string_view text) { return ParseInt(text).value_or(0); }

std::optional<std::int32_t> StrictDigitAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return std::nullopt;
  const char c = text[i];
  if (c < '0' || c > '9') return std::nullopt;
  return c - '0';
}

std::int32_t DigitAt(std::string_view text, std::size_t i) { return StrictDigitAt(text, i).value_or(0); }

std::int32_t NumberFrom(std::string_view text, std::size_t i) {
  // The position test comes first because substr throws when i lies beyond the end.
  return i >= text.size() ? 0 : TolerantInt(text.substr(i));
}

std::int32_t NumberAt(std::string_view text, std::size_t i, std::size_t length) {
  // For "1234", position 1 and length 2 read "23", so 23.
  return i >= text.size() ? 0 : TolerantInt(text.substr(i, length));
}

std::string Quote(std::string_view token) {
  constexpr std::size_t LIMIT = 48;
  std::string out = "\"";
  for (std::size_t i = 0; i < token.size() && i < LIMIT; ++i) {
    // As a signed char, a byte above 0x7f would be negative and pass for a control byte.
    const auto c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (token.size() > LIMIT) out += "...";
  out += '"';
  return out;
}

engine::Error Fault(const Place& place, std::string_view what, std::string_view token) {
  std::string message = "level " + std::to_string(place.gid);
  if (place.mid != 0) message += " board " + std::to_string(place.mid);
  message += ": ";
  message += place.field;
  message += ": ";
  message += what;
  message += ": ";
  message += Quote(token);
  return engine::Error{std::move(message)};
}

namespace {
thread_local DefaultsLog* collecting = nullptr;
}  // namespace

DefaultsLog::DefaultsLog() : outer_(collecting) { collecting = this; }
// Restoring the outer log is right only when logs end in reverse order of creation, on the thread
// that made them.
DefaultsLog::~DefaultsLog() { collecting = outer_; }
bool DefaultsLog::Collecting() { return collecting != nullptr; }

void NoteDefault(const Place& place, std::string_view what, std::string_view token, std::string_view became) {
  if (collecting == nullptr) return;
  std::string text(place.field);
  text += ": ";
  if (place.mid != 0) text += "board " + std::to_string(place.mid) + ": ";
  text += what;
  text += ' ';
  text += Quote(token);
  text += ", read as ";
  text += became;
  collecting->entries_.push_back({place.gid, std::move(text)});
}

}  // namespace game::level_text
