#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Services.h"
#include "engine/core/TagIndex.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TimerScheduler.h"

namespace hw {

class Behaviour;

// The engine context: owns every game object, the clock and what stops it, the
// random generator, the routines and timers, the scene registry and the subsystems,
// and steps frames in the engine's fixed order. More than one may exist in a process;
// the most recently created one that still lives is the current one.
class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // The owner of the time scale: what stops the clock, and why.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TimerScheduler& timers() { return timers_; }
    Events& events() { return events_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // Rises with every change of any transform of this engine (see Transform::stamp).
    uint64_t transformStamp() const { return transformStamp_; }
    uint64_t nextTransformStamp() { return ++transformStamp_; }

    // Objects ---------------------------------------------------------------
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Builds a fresh copy of `recipe`; Awake and OnEnable of the whole tree run
    // after it is complete and placed.
    GameObject& instantiate(const Template& recipe, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const Template& recipe, Transform* parent = nullptr);
    void destroy(GameObject& object);  // at the end of the frame
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);

    // Active objects only, in creation order; the cost is the number found.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // By path of names from a scene root ("Canvas/Menu/Play"); inactive objects too.
    GameObject* find(std::string_view path) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o && !o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && !o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->getComponents<T>())
                    out.push_back(t);
        return out;
    }

    // Every live object, in creation order (entries may be null).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // Lifecycle batches: while one is open, Awake and OnEnable of newly active
    // components wait until the outermost batch closes.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // Scenes ----------------------------------------------------------------
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Loads at the end of the current frame.
    void loadScene(const std::string& name);
    // Loads at once; for start-up and tests, never from inside a frame.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::vector<std::string> sceneNames() const;

    // Systems ---------------------------------------------------------------
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    // The first system that is a T. Systems stay until the engine goes, so a system
    // once found is remembered: pieces ask for theirs every frame.
    template <class T>
    T* system() const {
        const std::type_index key(typeid(T));
        if (auto it = foundSystems_.find(key); it != foundSystems_.end())
            return static_cast<T*>(it->second);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                foundSystems_.emplace(key, t);
                return t;
            }
        return nullptr;
    }

    // Frames ----------------------------------------------------------------
    // One whole frame of `realSeconds`, in the engine's frame order.
    void step(double realSeconds);
    void stepFrames(int count, double frameSeconds = 1.0 / 60.0);
    // Runs a hook of `component`; an exception it throws is logged and goes no further,
    // so that one failing behaviour does not stop the frame. Systems call hooks through it.
    static void Guard(const Component& component, const char* hook,
                      const std::function<void()>& call);
    // The application's life: every live behaviour hears that it goes to the
    // background or comes back, or that it ends (call before the engine goes).
    void applicationPaused(bool paused);
    void applicationQuit();
    // The player asks the application to end (the window's close button): true when every
    // live behaviour lets it; one that does not asks the player itself, and ends the
    // application with quit() if they agree.
    bool applicationWantsToQuit();
    // Ends the application at the end of the frame: the loop that runs the engine stops.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The exposure table of each component class added to this engine's objects, by the
    // class's type (see GameObject::addComponent); null for a class without one.
    void learnExposure(const std::type_info& type, const ExposedType& table) {
        exposures_.emplace(type, &table);
    }
    const ExposedType* exposureOf(const std::type_info& type) const {
        auto it = exposures_.find(type);
        return it == exposures_.end() ? nullptr : it->second;
    }

    // Callbacks run after everything else of a frame (drawing, the console).
    int addFrameEndCallback(std::function<void()> callback);
    void removeFrameEndCallback(int id);

  private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;

    void registerComponent(Component& c);
    void componentBecameActive(Component& c);
    void goLive(Component& c);
    void goDead(Component& c);
    void destroyTree(GameObject& object);
    // A component's end, alone or with its object: OnDestroy, its handles emptied,
    // its routines and timers stopped; destroyComponentNow also takes it off its object.
    void endComponent(Component& c);
    void destroyComponentNow(Component& c);
    void runDeferredDestroys();
    void performSceneLoad(const std::string& name);
    void compact();

    Time time_;
    Clock clock_{time_};
    Random random_;
    RoutineScheduler routines_{time_};
    TimerScheduler timers_{time_};
    Events events_;
    Services services_;

    // Sorted lazily by lookups, which are const; outlives the objects it lists.
    mutable TagIndex tags_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t objectSerial_ = 0;
    std::vector<Behaviour*> behaviours_;  // update order = creation order
    // The live ones only, so that the frame's passes skip hidden pieces at no cost;
    // put back in creation order before a pass when it changed.
    std::vector<Behaviour*> live_;
    bool liveChanged_ = false;
    size_t sortedLive_ = 0;  // how many at the front of live_ are in order
    // What each of the frame's passes calls, as places in live_: a pass leaves out the
    // behaviours whose class does nothing in it, and the starting pass those started.
    // A city holds a thousand behaviours (connectors, tiles, waypoints) that only wait.
    struct Passes {
        std::vector<uint32_t> start, fixedUpdate, update, lateUpdate;
    };
    Passes passes_;
    bool passesChanged_ = false;
    void prepareLive();
    void preparePasses();
    // Calls `hook` on the started behaviours at the places `pass` lists that are still live.
    void runPass(const std::vector<uint32_t>& pass, const char* name, void (Behaviour::*hook)());
    std::vector<Handle<Component>> pendingActivation_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int batchDepth_ = 0;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0.0;
    bool needsCompaction_ = false;
    uint64_t transformStamp_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::unordered_map<std::type_index, void*> foundSystems_;
    std::map<int, std::function<void()>> frameEnd_;
    std::unordered_map<std::type_index, const ExposedType*> exposures_;
    int nextCallbackId_ = 1;
};

}  // namespace hw
