/*
 * Keeps one wrapper per resource name and kind, and builds entities from the template a wrapper
 * names. CreatePrefabResource looks for an existing wrapper first and otherwise creates one,
 * checking that the template exists before storing its name. The maps own the wrappers, so callers
 * receive plain pointers they must not delete.
 */
#include "data/content/ResourcesManager.h"

#include "engine/core/Entity.h"
#include "engine/scene/Templates.h"

namespace game {

engine::Entity* PrefabResource::Instantiate(engine::Transform* parent) const {
  if (_resourceData.empty()) return nullptr;
  return engine::Templates::Get().Build(_resourceData, parent);
}

void ResourcesManager::OnCreate() {
  MonoSingleton::OnCreate();
  _dicResource[static_cast<std::size_t>(eResourceType::Prefab)] = std::make_unique<ResourceMap>();
}

// Gives nullptr for a kind out of range (Max is 1, the array's size), for a kind whose map is not
// yet made, and for an unknown name.
AbstractResource* ResourcesManager::FindResource(eResourceType eType, std::string_view name) const {
  const auto index = static_cast<std::size_t>(eType);
  if (index >= _dicResource.size() || !_dicResource[index]) return nullptr;
  auto it = _dicResource[index]->find(name);
  return it == _dicResource[index]->end() ? nullptr : it->second.get();
}

// The path counts only on the first request: asking for "A" under "x" and later under "y" returns
// the wrapper made for "x".
PrefabResource* ResourcesManager::CreatePrefabResource(std::string_view name, std::string_view path) {
  AbstractResource* found = FindResource(eResourceType::Prefab, name);
  if (found == nullptr) found = CreateResource(eResourceType::Prefab, name, path);
  return dynamic_cast<PrefabResource*>(found);
}

AbstractResource* ResourcesManager::CreateResource(eResourceType resourceType, std::string_view resourceName,
                                                   std::string_view resourcePath) {
  if (resourceName.empty()) return nullptr;
  const std::string full = std::string(resourcePath) + "/" + std::string(resourceName);
  // Path "UI" and name "Popup" are looked up as "UI/Popup"; an unknown template is stored as "",
  // which makes Instantiate return nullptr.
  std::string loaded = engine::Templates::Get().Has(full) ? full : std::string();
  return CreateResource(resourceType, resourceName, resourcePath, std::move(loaded));
}

AbstractResource* ResourcesManager::CreateResource(eResourceType resourceType, std::string_view resourceName,
                                                   std::string_view assetpath, std::string objresource) {
  const auto index = static_cast<std::size_t>(resourceType);
  if (index >= _dicResource.size()) return nullptr;
  if (!_dicResource[index]) _dicResource[index] = std::make_unique<ResourceMap>();
  ResourceMap& map = *_dicResource[index];
  auto it = map.find(resourceName);
  // An existing wrapper wins, and the objresource passed in is dropped.
  if (it != map.end()) return it->second.get();
  auto made = std::make_unique<PrefabResource>(resourceType, std::move(objresource), std::string(resourceName),
                                               std::string(assetpath));
  // The pointer is taken before the move empties made; the wrapper itself does not change address.
  AbstractResource* out = made.get();
  map.emplace(std::string(resourceName), std::move(made));
  return out;
}

}  // namespace game
