#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// An error that says what went wrong and where; parsers of outside input return it instead of throwing.
struct Error {
  std::string message;
};

// A value or an Error (std::expected is C++23; g++ 12 in C++20 mode lacks it).
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() & { return std::get<0>(v_); }
  const T& Value() const& { return std::get<0>(v_); }
  T&& Value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  const std::string& ErrorText() const {
    static const std::string empty;
    return Ok() ? empty : std::get<1>(v_).message;
  }
  T ValueOr(T fallback) const { return Ok() ? std::get<0>(v_) : std::move(fallback); }

 private:
  std::variant<T, Error> v_;
};

// Result of an operation with no value.
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error.message)) {}  // NOLINT(google-explicit-constructor)
  static Status Success() { return {}; }
  bool Ok() const { return !error_; }
  explicit operator bool() const { return Ok(); }
  const std::string& ErrorText() const {
    static const std::string empty;
    return error_ ? *error_ : empty;
  }

 private:
  std::optional<std::string> error_;
};

}  // namespace engine
