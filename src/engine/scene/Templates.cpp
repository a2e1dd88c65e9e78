#include "engine/scene/Templates.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Where a builder's new entities land: under its parent, or among the roots when it ignored it.
std::vector<Entity*> Landing(Transform* parent) {
  std::vector<Entity*> out;
  for (const auto& r : World::Current().Roots()) out.push_back(r.get());
  if (parent) {
    for (int i = 0; i < parent->ChildCount(); ++i) out.push_back(&parent->GetChild(i)->GetEntity());
  }
  return out;
}

// A builder that throws may already have made some entities; they are switched off at once and
// destroyed in the destroy phase, so a failed build leaves nothing in play.
void DiscardNewEntities(std::vector<Entity*> before, Transform* parent) {
  std::sort(before.begin(), before.end());
  for (Entity* e : Landing(parent)) {
    if (std::binary_search(before.begin(), before.end(), e)) continue;
    e->SetActive(false);
    Object::Destroy(e);
  }
}

}  // namespace

Templates& Templates::Get() { return Runtime::Current().Service<Templates>(); }

void Templates::Add(std::string name, TemplateBuilder builder) {
  if (builders_.Contains(name)) LogWarning("template '" + name + "' was added twice; the later builder wins");
  builders_.Set(name, std::make_shared<const TemplateBuilder>(std::move(builder)));
}

bool Templates::Has(std::string_view name) const { return builders_.Contains(name); }

Entity* Templates::Build(std::string_view name, Transform* parent) {
  const std::shared_ptr<const TemplateBuilder>* found = builders_.Find(name);
  if (!found || !*found || !**found) {
    LogWarning("unknown template '" + std::string(name) + "'");
    return nullptr;
  }
  const std::shared_ptr<const TemplateBuilder> builder = *found;
  std::vector<Entity*> before = Landing(parent);
  std::string failure;
  try {
    return &(*builder)(parent);
  } catch (const std::exception& ex) {
    failure = ex.what();
  } catch (...) {
    failure = "unknown exception";
  }
  LogError("template '" + std::string(name) + "' failed to build: " + failure);
  DiscardNewEntities(std::move(before), parent);
  return nullptr;
}

std::vector<std::string> Templates::Names() const {
  std::vector<std::string> out;
  out.reserve(builders_.Size());
  for (const auto& [name, builder] : builders_) out.push_back(name);
  return out;
}

}  // namespace engine
