#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

// Insertion-ordered JSON: member order of server replies and written files is observable.
using Json = nlohmann::ordered_json;

inline constexpr int MAX_JSON_DEPTH = 64;

namespace codec {

// Parses text; malformed input or nesting deeper than maxDepth is an error naming the byte offset.
// The depth is counted while parsing, so a depth bomb never builds a tree or recurses deeply.
// Never throws.
Result<Json> ParseJson(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

// Serialises without throwing: a string that is not valid UTF-8 (one built in code, not parsed)
// is written with U+FFFD in place of the bad bytes. indent < 0 gives the compact form.
std::string DumpJson(const Json& j, int indent = -1);

template <class T>
concept JsonReadable = requires(const Json& v, T& out) {
  FromJson(v, out);
};
template <class T>
concept JsonWritable = requires(Json& j, const T& r) {
  ToJson(j, r);
};

namespace detail {
// Truncates toward zero; false (and out untouched) when the value does not fit T.
template <std::integral T>
bool TruncateInto(double d, T& out) {
  const double t = std::trunc(d);
  // 2^digits is exact in a double, unlike max(), which may round up past the range.
  const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double lower = std::is_signed_v<T> ? -upper : 0.0;
  if (!(t >= lower && t < upper)) return false;  // NaN fails too
  out = static_cast<T>(t);
  return true;
}
}  // namespace detail

// Lenient value readers: a value of another type, or one out of the target's range, leaves
// `out` as it was. Numbers written as strings ("12") are strings, so they keep the default too.
void ReadValue(const Json& v, bool& out);
void ReadValue(const Json& v, float& out);
void ReadValue(const Json& v, double& out);
void ReadValue(const Json& v, std::string& out);
inline void ReadValue(const Json& v, Json& out) { out = v; }

// Integers accept any JSON number; a fraction is truncated toward zero.
template <std::integral T>
requires(!std::same_as<T, bool>) void ReadValue(const Json& v, T& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (std::in_range<T>(u)) out = static_cast<T>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (std::in_range<T>(i)) out = static_cast<T>(i);
  } else if (v.is_number_float()) {
    detail::TruncateInto(v.get<double>(), out);
  }
}

template <JsonReadable T>
void ReadValue(const Json& v, T& out) {
  if (v.is_object()) FromJson(v, out);
}

// A JSON array replaces the vector; an element of the wrong type becomes a default T, so
// indices still line up with the source. Anything but an array keeps the vector as it was.
template <class T>
void ReadValue(const Json& v, std::vector<T>& out) {
  if (!v.is_array()) return;
  std::vector<T> result;
  result.reserve(v.size());
  for (const auto& e : v) {
    T item{};
    ReadValue(e, item);
    result.push_back(std::move(item));
  }
  out = std::move(result);
}

// Reads member `key` of object j into out; a missing member (or j not an object) keeps out.
template <class T>
void ReadField(const Json& j, const char* key, T& out) {
  if (!j.is_object()) return;
  auto it = j.find(key);
  if (it != j.end()) ReadValue(*it, out);
}

Json WriteValue(float v);
inline Json WriteValue(bool v) { return Json(v); }
inline Json WriteValue(double v) { return Json(v); }
inline Json WriteValue(const std::string& v) { return Json(v); }
inline Json WriteValue(const Json& v) { return v; }
template <std::integral T>
requires(!std::same_as<T, bool>) Json WriteValue(T v) { return Json(v); }
template <JsonWritable T>
Json WriteValue(const T& r) {
  Json j = Json::object();
  ToJson(j, r);
  return j;
}
template <class T>
Json WriteValue(const std::vector<T>& v) {
  Json a = Json::array();
  for (const auto& e : v) a.push_back(WriteValue(e));
  return a;
}

template <class T>
void WriteField(Json& j, const char* key, const T& value) {
  j[key] = WriteValue(value);
}

}  // namespace codec
}  // namespace engine

// Declares FromJson/ToJson for a plain record: members read leniently, written in declaration
// order. Members may be numbers, bool, std::string, Json, other records and vectors of these.
// Usage (at namespace scope of the record, after the records it contains):
//   ENGINE_RECORD(PacketX, gid, map_count, name)
#define ENGINE_RECORD_READ_ONE(field) ::engine::codec::ReadField(j, #field, r.field);
#define ENGINE_RECORD_WRITE_ONE(field) ::engine::codec::WriteField(j, #field, r.field);
#define ENGINE_RECORD(Type, ...)                                                    \
  [[maybe_unused]] inline void FromJson(const ::engine::Json& j, Type& r) {         \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_RECORD_READ_ONE, __VA_ARGS__))  \
  }                                                                                 \
  [[maybe_unused]] inline void ToJson(::engine::Json& j, const Type& r) {           \
    if (!j.is_object()) j = ::engine::Json::object();                               \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_RECORD_WRITE_ONE, __VA_ARGS__)) \
  }
