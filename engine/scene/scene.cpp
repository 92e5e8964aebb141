/*
 * Owns the active, persistent and template scenes and drives component callbacks frame by frame. A
 * frame runs BeginFrame, RunUpdate, RunLateUpdate and RunEndOfFrame; until the last step, destroys
 * and scene loads are only queued, and that step carries them out, destroys first. The steps share
 * one State, whose component list RunUpdate collects and RunLateUpdate reuses. DoLoad replaces the
 * active scene, fills it from a file or a registered builder, then notifies the listeners. Lookups
 * go through ForEachObject, which visits the active scene before the persistent one.
 */
#include "engine/scene/scene.h"

#include <filesystem>
#include <map>

#include "engine/core/paths.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene_changes.h"

namespace engine {

namespace detail {
// Objects whose destruction waits for RunEndOfFrame. They are held as Refs because one may be
// freed before its turn, for instance by another's destroy callback.
std::vector<Ref<SceneObject>>& PendingObjectDestroys() {
  static std::vector<Ref<SceneObject>> v;
  return v;
}
std::vector<Ref<Component>>& PendingComponentDestroys() {
  static std::vector<Ref<Component>> v;
  return v;
}
}  // namespace detail

namespace {
struct State {
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> templates;
  std::map<std::string, SceneManager::SceneBuilder> builders;
  std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners;
  int nextListener = 1;
  // Empty means no load is waiting; a second LoadScene in the same frame overwrites the first.
  std::string pendingLoad;
  bool inFrame = false;
  std::vector<ObjectId> frameComponents;  // reused every frame: no allocation per frame
  unsigned frameComponentsStructure = 0;  // the structure counter it was collected at
  bool frameComponentsValid = false;
};
// Never destroyed at exit: tearing scenes down then would run callbacks into statics that
// are already gone. Engine::Shutdown (or SceneManager::Shutdown) ends scenes properly.
State& S() {
  static State* s = new State;
  return *s;
}
Scene& EnsureActive() {
  State& s = S();
  if (!s.active) s.active = std::make_unique<Scene>("Untitled", Scene::Kind::Live);
  return *s.active;
}
// An inactive or dying object cuts off its whole subtree. Disabled components are still listed,
// since the enabled state is checked before each callback.
void CollectComponents(SceneObject* o, std::vector<ObjectId>& out) {
  if (!o->activeInHierarchy() || o->IsDestroying()) return;
  for (auto& c : o->components()) out.push_back(c->id());
  for (auto& ch : o->children()) CollectComponents(ch.get(), out);
}
std::string SceneFile(const std::string& name) { return Paths::Asset("scenes/" + name + ".json"); }
}  // namespace

// The loop ends because DestroyImmediate takes the object out of this list, which it reaches
// through the object's own scene pointer. Each root's pointer must therefore name this scene.
Scene::~Scene() {
  // Destroy callbacks of whatever is left run before the memory goes.
  while (!roots_.empty()) SceneObject::DestroyImmediate(roots_.back().get());
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  S().builders[name] = std::move(builder);
}

bool SceneManager::SceneExists(const std::string& name) {
  return S().builders.count(name) || std::filesystem::exists(SceneFile(name));
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no such scene");
    return false;
  }
  if (S().inFrame) S().pendingLoad = name;
  else DoLoad(name);
  return true;
}

void SceneManager::DoLoad(const std::string& name) {
  State& s = S();
  // The old scene goes first, so that its objects' OnDestroy runs before the new
  // scene's Awake (persistent managers see a clean hand-over).
  s.active.reset();
  s.active = std::make_unique<Scene>(name, Scene::Kind::Live);
  SceneChanges::MarkStructure();
  std::string file = SceneFile(name);
  if (std::filesystem::exists(file)) LoadSceneFile(*s.active, file);
  else if (auto it = s.builders.find(name); it != s.builders.end()) it->second(*s.active);
  // Iterates over a copy, so a listener may add or remove listeners without invalidating the loop;
  // one removed meanwhile still gets this call.
  auto listeners = s.loadedListeners;
  for (auto& l : listeners) l.second(*s.active);
}

Scene* SceneManager::ActiveScene() { return &EnsureActive(); }
Scene* SceneManager::PersistentScene() {
  State& s = S();
  if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
  return s.persistent.get();
}
Scene* SceneManager::TemplateScene() {
  State& s = S();
  if (!s.templates) s.templates = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
  return s.templates.get();
}
std::string SceneManager::ActiveSceneName() { return EnsureActive().name(); }

int SceneManager::OnSceneLoaded(std::function<void(Scene&)> fn) {
  State& s = S();
  s.loadedListeners.push_back({s.nextListener, std::move(fn)});
  return s.nextListener++;
}
void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(S().loadedListeners, [id](auto& l) { return l.first == id; });
}

void SceneManager::DontDestroyOnLoad(SceneObject* o) {
  if (!o) return;
  if (o->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + o->name);
    return;
  }
  Scene* from = o->scene();
  Scene* to = PersistentScene();
  if (from == to) return;
  auto& list = from->roots_;
  auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
  if (it == list.end()) return;
  // Only ownership moves: the object keeps its address and runs no destroy callbacks.
  to->roots_.push_back(std::move(*it));
  SceneChanges::MarkStructure();
  list.erase(it);
  o->SetSceneRecursive(to);
}

void SceneManager::BeginFrame() { S().inFrame = true; }

void SceneManager::RunUpdate() {
  State& s = S();
  s.inFrame = true;
  // The frame's component list is fixed here: what is added during the frame starts next
  // frame; what is destroyed during it is skipped. It is kept while the hierarchy stays
  // as it was (walking every object each frame was a good part of a still frame).
  EnsureActive();
  // The counter is stored before any callback runs, so a change made in Start or Update moves it
  // on and the next frame collects again.
  if (!s.frameComponentsValid || s.frameComponentsStructure != SceneChanges::Structure()) {
    s.frameComponents.clear();
    // Persistent components are listed first, so they start and update ahead of the active
    // scene's.
    if (s.persistent)
      for (auto& r : s.persistent->roots()) CollectComponents(r.get(), s.frameComponents);
    for (auto& r : EnsureActive().roots()) CollectComponents(r.get(), s.frameComponents);
    s.frameComponentsStructure = SceneChanges::Structure();
    s.frameComponentsValid = true;
  }

  // Start runs over the whole list before the first Update. A component enabled too late for this
  // pass is not updated in this frame, because started_ is still false.
  for (ObjectId id : s.frameComponents) {
    auto* c = static_cast<Component*>(ObjectTable::Lookup(id));
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  for (ObjectId id : s.frameComponents) {
    auto* c = static_cast<Component*>(ObjectTable::Lookup(id));
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void SceneManager::RunLateUpdate() {
  State& s = S();
  for (ObjectId id : s.frameComponents) {
    auto* c = static_cast<Component*>(ObjectTable::Lookup(id));
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

void SceneManager::RunEndOfFrame() {
  State& s = S();
  // Cleared before the sweep, so a Destroy inside a destroy callback acts at once instead of
  // queueing.
  s.inFrame = false;
  // Destroying may run callbacks that destroy more: loop until the lists stay empty.
  for (int guard = 0; guard < 16; ++guard) {
    // Taking the lists out leaves the shared ones free to be filled while these are walked. A Ref
    // whose target was freed earlier in the sweep reads null and is skipped.
    auto comps = std::move(detail::PendingComponentDestroys());
    detail::PendingComponentDestroys().clear();
    auto objs = std::move(detail::PendingObjectDestroys());
    detail::PendingObjectDestroys().clear();
    if (comps.empty() && objs.empty()) break;
    for (auto& c : comps)
      if (Component* p = c.Get()) SceneObject::DestroyImmediate(p);
    for (auto& o : objs)
      if (SceneObject* p = o.Get()) SceneObject::DestroyImmediate(p);
  }
  // The load waits for the sweep, and the name is taken out first so that the request runs only
  // once.
  if (!s.pendingLoad.empty()) {
    std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    DoLoad(name);
  }
}

bool SceneManager::InFrame() { return S().inFrame; }

namespace {
// Returns false only when fn asked to stop, which unwinds the whole walk. A skipped subtree
// returns true, so its siblings are still visited.
bool Walk(SceneObject* o, bool includeInactive, const std::function<bool(SceneObject*)>& fn) {
  if (o->IsDestroying()) return true;
  if (!includeInactive && !o->activeInHierarchy()) return true;
  if (!fn(o)) return false;
  // An index and a size read on each turn keep the loop valid if fn adds children.
  for (size_t i = 0; i < o->children().size(); ++i)
    if (!Walk(o->children()[i].get(), includeInactive, fn)) return false;
  return true;
}
}  // namespace

void SceneManager::ForEachObject(bool includeInactive, const std::function<bool(SceneObject*)>& fn) {
  State& s = S();
  for (Scene* scene : {&EnsureActive(), s.persistent.get()}) {
    if (!scene) continue;
    for (size_t i = 0; i < scene->roots().size(); ++i)
      if (!Walk(scene->roots()[i].get(), includeInactive, fn)) return;
  }
}

// Stops at the first match in depth-first order, so of two objects with the same name the active
// scene's wins over the persistent one's.
SceneObject* SceneManager::Find(std::string_view name, bool includeInactive) {
  SceneObject* found = nullptr;
  ForEachObject(includeInactive, [&](SceneObject* o) {
    if (o->name == name) found = o;
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  ForEachObject(false, [&](SceneObject* o) {
    if (o->tag == tag) found = o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  ForEachObject(false, [&](SceneObject* o) {
    if (o->tag == tag) out.push_back(o);
    return true;
  });
  return out;
}

// Scenes go first: destroy callbacks run from their destructors may still queue work, which the
// clears below drop. Registered builders and load listeners are kept.
void SceneManager::Shutdown() {
  State& s = S();
  s.active.reset();
  s.persistent.reset();
  s.templates.reset();
  s.pendingLoad.clear();
  s.inFrame = false;
  s.frameComponents.clear();
  s.frameComponentsValid = false;
  detail::PendingObjectDestroys().clear();
  detail::PendingComponentDestroys().clear();
  ClearTemplateCache();
}

}  // namespace engine
