#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/util/MonoSingleton.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

enum class eResourceType : std::int32_t { Prefab = 0, Max = 1 };

// A loaded application resource with its name and path. A template resource holds the name of
// the template it builds, "" when the path named none.
class AbstractResource {
 public:
  AbstractResource(std::string resourceData, std::string name, std::string assetpath)
      : _resourceData(std::move(resourceData)), _name(std::move(name)), _assetpath(std::move(assetpath)) {}
  virtual ~AbstractResource() = default;

  const std::string& ResourceData() const { return _resourceData; }
  const std::string& Name() const { return _name; }
  const std::string& Assetpath() const { return _assetpath; }

 protected:
  std::string _resourceData;
  std::string _name;
  std::string _assetpath;
};

class PrefabResource : public AbstractResource {
 public:
  PrefabResource(eResourceType type, std::string resourceData, std::string name, std::string assetpath)
      : AbstractResource(std::move(resourceData), std::move(name), std::move(assetpath)), _resourceType(type) {}

  eResourceType Type() const { return _resourceType; }
  // The template's name; "" when nothing was loaded.
  const std::string& Prefab() const { return _resourceData; }
  // A new instance of the template under `parent`; nullptr when nothing was loaded.
  engine::Entity* Instantiate(engine::Transform* parent = nullptr) const;

 private:
  eResourceType _resourceType;
};

// Template resources shipped with the application, loaded by folder and name and kept by name:
// a second request for the same name and kind returns the first wrapper. Keyed by the name itself,
// since two names can share a hash code and one would then be handed the other's resource.
class ResourcesManager : public MonoSingleton<ResourcesManager> {
 public:
  using ResourceMap = std::map<std::string, std::unique_ptr<AbstractResource>, std::less<>>;

  void OnCreate() override;

  PrefabResource* CreatePrefabResource(std::string_view name, std::string_view path);
  AbstractResource* FindResource(eResourceType eType, std::string_view name) const;
  // nullptr for an empty name. A path that names no template still gives (and keeps) a wrapper
  // holding nothing.
  AbstractResource* CreateResource(eResourceType resourceType, std::string_view resourceName,
                                   std::string_view resourcePath);
  AbstractResource* CreateResource(eResourceType resourceType, std::string_view resourceName,
                                   std::string_view assetpath, std::string objresource);

 private:
  std::array<std::unique_ptr<ResourceMap>, static_cast<std::size_t>(eResourceType::Max)> _dicResource;
};

}  // namespace game
