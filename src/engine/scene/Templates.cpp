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

std::vector<std::string> Templates::Names() const {
  std::vector<std::string> out;
  out.reserve(builders_.Size());
  for (const auto& [name, builder] : builders_) out.push_back(name);
  return out;
}

}  // namespace engine
