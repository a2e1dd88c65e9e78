#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A form body: fields in the order they go on the wire. It converts to the field list the HTTP
// layer sends, so a request builder can hand it over as it is.
class WWWForm {
 public:
  using FieldList = std::vector<std::pair<std::string, std::string>>;

  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  void AddField(std::string name, std::int64_t value) { AddField(std::move(name), std::to_string(value)); }
  void AddField(std::string name, std::int32_t value) { AddField(std::move(name), std::to_string(value)); }

  const FieldList& Fields() const { return fields_; }
  bool Empty() const { return fields_.empty(); }
  operator FieldList() const { return fields_; }  // NOLINT(google-explicit-constructor)

 private:
  FieldList fields_;
};

}  // namespace game
