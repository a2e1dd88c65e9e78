#pragma once

namespace game {

// A plain shared object made on first use. It is never released: holders keep references to it
// for the whole process, and releasing it at exit would race with other statics going away.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (s_Instance == nullptr) s_Instance = new T();
    return *s_Instance;
  }

 protected:
  Singleton() = default;

 private:
  static inline T* s_Instance = nullptr;
};

}  // namespace game
