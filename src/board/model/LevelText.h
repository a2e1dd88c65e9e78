#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace game {

// The shared reading rules of the level texts: texts come from the server and the editor, so
// every reader is tolerant unless a rule says a fault abandons the level.
namespace level_text {

// An empty text, or the literal "NULL" that the server writes for a missing value.
bool IsNothing(std::string_view text);

// Cuts at every occurrence; empty pieces count, so "a,,b" has three pieces and "" has one.
std::vector<std::string_view> Split(std::string_view text, char separator);

// A decimal integer with an optional sign, surrounding blanks allowed; nullopt for anything else,
// out-of-range values included.
std::optional<std::int32_t> ParseInt(std::string_view text);
// The tolerant reading: a text that is not an integer reads as 0.
std::int32_t TolerantInt(std::string_view text);

// The character at i as a digit; a non-digit or a position past the end reads as 0.
std::int32_t DigitAt(std::string_view text, std::size_t i);
// The same, but nullopt for a non-digit or a position past the end.
std::optional<std::int32_t> StrictDigitAt(std::string_view text, std::size_t i);
// The rest of the text from position i, read tolerantly ("" past the end, so 0).
std::int32_t NumberFrom(std::string_view text, std::size_t i);
// `length` characters from position i (fewer at the end), read tolerantly.
std::int32_t NumberAt(std::string_view text, std::size_t i, std::size_t length);

// Where a text fault was found, for messages that name the level, the field and the token.
struct Place {
  std::int32_t gid = 0;
  std::int32_t mid = 0;  // 0: a field of the level record, not of a sub-board
  std::string_view field;
};

// "level 7 board 2: board_data: <what>: "<token>"", the token shortened and made printable.
engine::Error Fault(const Place& place, std::string_view what, std::string_view token);
// The token as it appears in messages: at most 48 characters, control bytes as \xNN.
std::string Quote(std::string_view token);

// A tolerant default the readers applied: what was read where, and what it became.
struct DefaultApplied {
  std::int32_t gid = 0;
  std::string text;  // "<field>: <what was read and what it became>"
};

// Play takes the defaults silently; the level checker wants each one named. While a log is alive
// on a thread, the readers on that thread add to it every default they apply. Logs nest: the
// innermost one collects.
class DefaultsLog {
 public:
  DefaultsLog();
  ~DefaultsLog();
  DefaultsLog(const DefaultsLog&) = delete;
  DefaultsLog& operator=(const DefaultsLog&) = delete;

  const std::vector<DefaultApplied>& Entries() const { return entries_; }
  // True while some log collects, so a reader can skip work done only for the log.
  static bool Collecting();

 private:
  friend void NoteDefault(const Place& place, std::string_view what, std::string_view token, std::string_view became);
  std::vector<DefaultApplied> entries_;
  DefaultsLog* outer_ = nullptr;
};

// "<field>: [board M: ]<what> <token>, read as <became>" into the collecting log, if any.
void NoteDefault(const Place& place, std::string_view what, std::string_view token, std::string_view became);

}  // namespace level_text
}  // namespace game
