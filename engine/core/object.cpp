#include "engine/core/object.h"

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id is always none
  std::vector<uint32_t> free;
  size_t live = 0;
};
// Never destroyed: objects owned by statics may still be freed during exit, after a static
// table would already be gone.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}
}  // namespace

Object::Object() : id_(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Unregister(id_); }

ObjectId ObjectTable::Register(Object* object) {
  Table& t = TheTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

Object* ObjectTable::Lookup(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

}  // namespace engine
