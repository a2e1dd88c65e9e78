#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

namespace detail {
// "PlayerDataManager" for game::PlayerDataManager: the name a hidden manager object is given.
std::string ManagerObjectName(const std::type_info& type);
}  // namespace detail

// Base of the managers: one component of type T serves the whole game. It is the instance that
// woke last, else the first active one in the loaded scenes, else a new one on a hidden object
// that outlives every scene change.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T& Instance() {
    if (T* registered = _instance.Get()) return *registered;
    _instance = FirstLive();
    if (T* found = _instance.Get()) return *found;
    engine::Entity& holder = engine::Entity::Create(detail::ManagerObjectName(typeid(T)));
    holder.hidden = true;
    holder.MarkPersistent();
    // The wake step registers it already; registering here too keeps a manager whose own wake
    // step asks for Instance() before calling the base from getting a second object.
    T& created = holder.AddComponent<T>();
    _instance = &created;
    return created;
  }

  // The wake step. A manager overriding it calls this one first (PopupManager, LobbyManager and
  // MapToolManager last). No check for an earlier instance: the latest to wake is the one
  // returned, and an earlier one stays alive unreturned.
  void OnCreate() override { _instance = static_cast<T*>(this); }

 protected:
  // Every T is listed from its construction to its destruction, so the search for the first
  // active one reads a handful of managers, not every object alive.
  MonoSingleton() { live_.push_back(this); }
  ~MonoSingleton() override { std::erase(live_, this); }

 private:
  // What engine::FindFirst<T>() answers: the earliest created T on an active entity that is not
  // being destroyed.
  static T* FirstLive() {
    T* best = nullptr;
    for (MonoSingleton* m : live_) {
      if (m->PendingDestroy() || !m->GetEntity().IsActiveInTree()) continue;
      if (!best || m->Serial() < best->Serial()) best = static_cast<T*>(m);
    }
    return best;
  }

  static inline std::vector<MonoSingleton*> live_;
  // A weak handle, so a manager destroyed with its scene is never handed out afterwards.
  static inline engine::Ref<T> _instance;
};

}  // namespace game
