#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

namespace detail {

// The text a value is sent or logged as: texts as they are, integers in decimal, fractions in
// their shortest exact form (1.0 gives "1", as the server has always been sent).
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(bool b) { return b ? "true" : "false"; }
inline std::string ToText(char c) { return std::string(1, c); }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToText(T v) { return std::to_string(v); }
template <std::floating_point T>
std::string ToText(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}
template <class E>
requires std::is_enum_v<E> std::string ToText(E v) { return ToText(static_cast<std::underlying_type_t<E>>(v)); }

}  // namespace detail

class CommonUtil {
 public:
  struct JsonUtil {
    // The JSON text laid out one token per line, four blanks per level; a tool for reading
    // replies by eye.
    static std::string Beautify(std::string_view json);
  };

  // "[1,2,3]"; the server reads the level-complete log's lists in exactly this form.
  template <class T>
  static std::string ArrayToString(const std::vector<T>& array) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : array) {
      if (!first) out += ',';
      first = false;
      out += detail::ToText(element);
    }
    out += ']';
    return out;
  }
};

}  // namespace game
