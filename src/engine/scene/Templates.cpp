#include "engine/scene/Templates.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A builder that throws may already have made some entities; those among the roots or under its
// parent are switched off at once and destroyed in the destroy phase, so a failed build leaves
// nothing in play. What it made is told by the serial: nothing made before the build can have one
// as late, so the build need not list what was there before it began.
void DiscardNewEntities(std::uint64_t firstNewSerial, Transform* parent) {
  std::vector<Entity*> landing;
  for (const auto& r : World::Current().Roots()) landing.push_back(r.get());
  if (parent) {
    for (int i = 0; i < parent->ChildCount(); ++i) landing.push_back(&parent->GetChild(i)->GetEntity());
  }
  for (Entity* e : landing) {
    if (e->Serial() < firstNewSerial) continue;
    e->SetActive(false);
    Object::Destroy(e);
  }
}

}  // namespace

Templates& Templates::Get() { return Runtime::Current().Service<Templates>(); }

void Templates::Add(std::string name, TemplateBuilder builder) {
  auto [it, added] = builders_.try_emplace(name);
  if (added)
    names_.push_back(std::move(name));
  else
    LogWarning("template '" + name + "' was added twice; the later builder wins");
  it->second = std::make_shared<const TemplateBuilder>(std::move(builder));
}

bool Templates::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

Entity* Templates::Build(std::string_view name, Transform* parent) {
  auto found = builders_.find(name);
  if (found == builders_.end() || !found->second || !*found->second) {
    LogWarning("unknown template '" + std::string(name) + "'");
    return nullptr;
  }
  const std::shared_ptr<const TemplateBuilder> builder = found->second;
  const std::uint64_t firstNewSerial = NextObjectSerial();
  std::string failure;
  try {
    return &(*builder)(parent);
  } catch (const std::exception& ex) {
    failure = ex.what();
  } catch (...) {
    failure = "unknown exception";
  }
  LogError("template '" + std::string(name) + "' failed to build: " + failure);
  DiscardNewEntities(firstNewSerial, parent);
  return nullptr;
}

std::vector<std::string> Templates::Names() const { return names_; }

}  // namespace engine
