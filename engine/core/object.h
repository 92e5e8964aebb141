#pragma once
// Liveness for everything the scene holds. Every scene object and component is registered
// in one engine-owned table; a Ref<T> is a (slot, generation) pair into it. Freeing a slot
// bumps its generation, so a Ref to a freed object reads as none for ever, even after the
// slot has been given to a new object. The table does not own what it points to.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Lookup(ObjectId id);
  static size_t LiveCount();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  // A Ref<Base> can be narrowed; the result is none when the object is of another type.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  T* Get() const {
    Object* o = ObjectTable::Lookup(id_);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>) return o;
    else return dynamic_cast<T*>(o);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine
