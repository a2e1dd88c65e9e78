#include "data/player/StoredDate.h"

#include <cctype>

namespace game {

std::string StoredDate::ToText(const engine::DateTime& time) {
  // The general form kept whole seconds; so does this one, so a value read back compares equal
  // to what any earlier save of the same second held.
  const std::int64_t millis = time.UnixMillis();
  const std::int64_t whole = millis - ((millis % 1000) + 1000) % 1000;
  return engine::DateTime::FromUnixMillis(whole, time.OffsetMinutes()).ToIsoString();
}

std::optional<engine::DateTime> StoredDate::Parse(std::string_view text) {
  if (auto parsed = engine::DateTime::Parse(text)) return parsed;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  const bool dateOnly = text.size() == 10 && text[4] == '-' && text[7] == '-';
  if (!dateOnly) return std::nullopt;
  return engine::DateTime::Parse(std::string(text) + "T00:00:00");
}

std::optional<engine::DateTime> StoredDate::ParseLocal(std::string_view text) {
  auto parsed = Parse(text);
  if (!parsed) return std::nullopt;
  return parsed->InOffset(Now().OffsetMinutes());
}

std::int64_t StoredDate::WholeSecondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
  // Integer milliseconds, so the truncation is exact and never rounds a second up.
  return (to.UnixMillis() - from.UnixMillis()) / 1000;
}

}  // namespace game
