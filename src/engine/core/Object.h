#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// Every live Object has a slot here. A Ref remembers {index, generation, incarnation}: destroying an
// object bumps its slot's generation, returning it to a pool bumps its incarnation, and either
// makes old Refs read null, so a delayed action never reaches a freed or recycled object.
class ObjectTable {
 public:
  // generation and incarnation stay adjacent and in this order: a Ref compares both at once.
  struct Slot {
    Object* ptr = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t incarnation = 0;
  };
  constexpr ObjectTable() = default;
  // Inline and without a guard: every Ref dereference goes through here, many times a frame.
  static ObjectTable& Get();
  std::uint32_t Register(Object* o);
  void Unregister(std::uint32_t index);
  void BumpIncarnation(std::uint32_t index) { slots_[index].incarnation++; }
  const Slot& At(std::uint32_t index) const { return data_[index]; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(slots_.size()); }
  // Live objects in the order they were created.
  std::vector<Object*> LiveObjects() const;

 private:
  // Slot 0 exists from the start (a stand-in until the first object takes it), so the index of an
  // empty Ref, 0, can always be read: its generation 0 never matches a slot's.
  static const Slot NO_OBJECT;
  std::vector<Slot> slots_;
  const Slot* data_ = &NO_OBJECT;  // slots_.data() once it holds any
  std::vector<std::uint32_t> free_;
};

inline constexpr ObjectTable::Slot ObjectTable::NO_OBJECT{};
static_assert(offsetof(ObjectTable::Slot, incarnation) ==
                  offsetof(ObjectTable::Slot, generation) + sizeof(std::uint32_t),
              "a Ref reads a slot's generation and incarnation as one value");

namespace detail {
// Constant-initialised, so it exists before any object does and Get() tests no guard. Never
// destroyed: objects held by globals (the fallback world, singletons' scenes) die at exit in an
// order no one controls, and each of them unregisters here as it goes.
union ObjectTableStorage {
  ObjectTable table;
  constexpr ObjectTableStorage() : table() {}
  ~ObjectTableStorage() {}
};
inline constinit ObjectTableStorage objectTableStorage;
}  // namespace detail

inline ObjectTable& ObjectTable::Get() { return detail::objectTableStorage.table; }

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint32_t TableIndex() const { return index_; }
  // Creation order, unique for the process; ties in sort orders are broken by it.
  std::uint64_t Serial() const { return serial_; }
  bool PendingDestroy() const { return pendingDestroy_; }
  // A dense number for the object's dynamic type, given once the object is complete (an entity at
  // creation, a component when attached) and taken back when its destruction begins; 0 meanwhile.
  // ObjectCast keys its kept answers by it.
  std::uint32_t TypeIndex() const { return typeIndex_; }

  // Destroys an Entity or Component in this frame's destroy phase, or `delay` game seconds later.
  // Until then it stays usable.
  static void Destroy(Object* obj, float delay = 0.0f);

 protected:
  friend class World;
  friend class Entity;
  bool pendingDestroy_ = false;
  // Set to TypeIndexOf(typeid(*this)) once the object is complete; see TypeIndex().
  void NoteComplete();
  void NoteDestructionBegins() { typeIndex_ = 0; }

 private:
  std::string name_;
  std::uint32_t index_;
  std::uint32_t typeIndex_ = 0;
  std::uint64_t serial_;
};

// A weak handle. Null after the object is destroyed or (for pooled objects) despawned.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(const T* obj) { Assign(obj); }  // NOLINT(google-explicit-constructor)
  Ref(const T& obj) { Assign(&obj); }  // NOLINT(google-explicit-constructor)
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : index_(other.index_), generation_(other.generation_), incarnation_(other.incarnation_) {}

  // The hottest read of the game: one compare of generation and incarnation together. An empty Ref
  // (generation 0) and a Ref of a freed object (older generation) differ from every live slot, and
  // a freed slot's pointer is null anyway.
  T* Get() const {
    static_assert(offsetof(Ref, incarnation_) == offsetof(Ref, generation_) + sizeof(std::uint32_t));
    const auto& slot = ObjectTable::Get().At(index_);
    std::uint64_t have, want;
    std::memcpy(&have, &slot.generation, sizeof have);
    std::memcpy(&want, &generation_, sizeof want);
    if (have != want) return nullptr;
    return static_cast<T*>(slot.ptr);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const {
    return index_ == o.index_ && generation_ == o.generation_ && incarnation_ == o.incarnation_;
  }
  // True when both name the same object slot, whatever its state.
  bool SameTarget(const Object* o) const { return o && o->TableIndex() == index_ && generation_ != 0; }
  void Reset() { generation_ = 0; }
  std::uint32_t Index() const { return index_; }

 private:
  template <class U>
  friend class Ref;
  void Assign(const T* obj) {
    if (!obj) return;
    index_ = static_cast<const Object*>(obj)->TableIndex();
    const auto& slot = ObjectTable::Get().At(index_);
    generation_ = slot.generation;
    incarnation_ = slot.incarnation;
  }
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 = empty; generation_ and incarnation_ adjacent, as in a Slot
  std::uint32_t incarnation_ = 0;
};

// Like Ref but survives despawn: for pools and the engine's own lists only.
template <class T>
class PersistentRef {
 public:
  PersistentRef() = default;
  PersistentRef(const T* obj) {  // NOLINT(google-explicit-constructor)
    if (!obj) return;
    index_ = static_cast<const Object*>(obj)->TableIndex();
    generation_ = ObjectTable::Get().At(index_).generation;
  }
  T* Get() const {
    const auto& slot = ObjectTable::Get().At(index_);
    if (slot.generation != generation_) return nullptr;
    return static_cast<T*>(slot.ptr);
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
