#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/StringHash.h"

namespace engine {

// Builds one instance of a template under `parent` (nullptr: a root) and returns its top entity.
// Builders set every field in C++; there is no generic cloning of a prototype.
using TemplateBuilder = std::function<Entity&(Transform* parent)>;

// Builders of effects, blocks and popups by name, one registry per Runtime.
class Templates {
 public:
  static Templates& Get();

  // A second builder under the same name replaces the first (with a warning: it is usually a typo).
  void Add(std::string name, TemplateBuilder builder);
  bool Has(std::string_view name) const;
  // nullptr with a warning for an unknown name; a builder that throws leaves nothing behind.
  Entity* Build(std::string_view name, Transform* parent = nullptr);
  // In the order they were added.
  std::vector<std::string> Names() const;

 private:
  // Shared, so a build holds its builder alive by a pointer copy: a builder that re-registers
  // templates must not free itself mid-call. Every spawn asks by name, so by hash; the order of
  // adding is kept beside.
  std::unordered_map<std::string, std::shared_ptr<const TemplateBuilder>, StringHash, std::equal_to<>> builders_;
  std::vector<std::string> names_;
};

}  // namespace engine
