#pragma once
// Scenes and the frame loop over them. One scene is loaded at a time (single-scene
// loading); a persistent scene holds the objects that survive scene loads; a template
// store holds prototype hierarchies that are never updated.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

class Scene {
 public:
  enum class Kind { Live, Persistent, Templates };
  Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
  ~Scene();

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  bool isLive() const { return kind_ != Kind::Templates; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend struct SceneAccess;
  std::string name_;
  Kind kind_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

class SceneManager {
 public:
  // Builds a scene in code (tests, generated scenes); a JSON file under assets/scenes/
  // with the same name takes precedence.
  using SceneBuilder = std::function<void(Scene&)>;
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool SceneExists(const std::string& name);

  // Unloads the active scene (its objects are destroyed, persistent ones survive) and
  // loads `name`. Called during a frame, the change happens at the end of that frame.
  // Returns false (and logs) when no scene of that name exists.
  static bool LoadScene(const std::string& name);
  static Scene* ActiveScene();
  static Scene* PersistentScene();
  static Scene* TemplateScene();
  static std::string ActiveSceneName();
  // Called after every scene load with the new scene.
  static int OnSceneLoaded(std::function<void(Scene&)> fn);
  static void RemoveSceneLoaded(int id);

  // Moves a root object into the persistent scene.
  static void DontDestroyOnLoad(SceneObject* object);

  // Marks the start of a frame: from here to RunEndOfFrame, Destroy() and LoadScene() wait
  // for the end of the frame (outside a frame they act at once).
  static void BeginFrame();
  // One frame of component callbacks: Start for components new since the last frame, then
  // Update; LateUpdate after the routines (the caller runs them in between).
  static void RunUpdate();
  static void RunLateUpdate();
  // End of frame: the destruction sweep, then a pending scene change.
  static void RunEndOfFrame();
  static bool InFrame();

  // Lookups over the live scenes (active and persistent), skipping objects being
  // destroyed. By default only objects active in the hierarchy are found.
  static SceneObject* Find(std::string_view name, bool includeInactive = false);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](SceneObject* o) {
      if (!found) found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](SceneObject* o) {
      for (T* t : o->GetComponents<T>())
        if (includeInactive || t->enabled()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Depth-first over the live scenes; `fn` returns false to stop.
  static void ForEachObject(bool includeInactive, const std::function<bool(SceneObject*)>& fn);

  // Destroys every scene (persistent and templates too) and resets the manager: for tests
  // and for quitting.
  static void Shutdown();

 private:
  friend class SceneObject;
  static void DoLoad(const std::string& name);
};

}  // namespace engine
