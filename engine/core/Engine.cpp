/*
 * Drives the lifecycle of objects and components and runs the frame. Components enter through
 * registerComponent, wake in componentBecameActive and join live_, from which prepareLive and
 * preparePasses build the lists of places that each pass in step walks. Ending something takes two
 * stages: its hooks run and its handles empty at once, but its memory stays until compact near the
 * end of the step, so a hook may destroy anything, itself included. While passes run, lists are
 * therefore nulled or appended to rather than erased from.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace hw {
namespace {
// Live engine contexts in creation order; the last is the current one.
std::vector<Engine*>& liveEngines() {
    // Built on first use, so an engine created during static initialisation finds it ready.
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

Engine::Engine() {
    liveEngines().push_back(this);
}

// The engine leaves the list of live engines last, so the hooks that run here can still find it
// through current().
Engine::~Engine() {
    // Application exit: every object is disabled and destroyed, so data masters save.
    std::vector<GameObject*> all;
    for (auto* r : roots())
        all.push_back(r);
    // An earlier root's OnDestroy may already have ended this one; its memory is still there, so
    // the check is valid.
    for (auto* r : all)
        if (!r->destroyed()) destroyImmediate(*r);
    routines_.reap();
    timers_.reap();
    objects_.clear();
    componentGraveyard_.clear();
    // The remembered pointers lead into systems_, so they go first. Both go after the objects,
    // whose last hooks may still ask for a system.
    foundSystems_.clear();
    systems_.clear();
    auto& live = liveEngines();
    // Removed by value, as engines may end in any order: with A then B created, ending A leaves B
    // current, and ending B makes A current.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::current() {
    auto& live = liveEngines();
    return live.empty() ? nullptr : live.back();
}

namespace {
// A failing hook is logged and the frame goes on with the next behaviour, as a
// game must not stop because one behaviour threw.
template <class F>
void Guarded(const Component& c, const char* hook, F&& call) {
    // The catch blocks may read the component's name even if its hook destroyed it, as its memory
    // stays until compact.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(c.typeName()) + "." + hook + " of '" + c.gameObject().name() +
                   "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(c.typeName()) + "." + hook + " of '" + c.gameObject().name() +
                   "' failed");
    }
}
}  // namespace

// The entry for callers outside this file, which can't see the template above.
void Engine::Guard(const Component& component, const char* hook,
                   const std::function<void()>& call) {
    Guarded(component, hook, call);
}

// Objects -------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.serial_ = ++objectSerial_;
    o.scene_ = sceneName_;
    if (parent) {
        o.transform_.setParent(parent, false);
        // A child takes its parent's scene rather than the one loaded now, so the two agree when
        // the parent came from an earlier scene.
        o.scene_ = parent->gameObject().scene_;
    }
    o.propagateActive(parent ? parent->gameObject().activeInHierarchy() : true);
    return o;
}

GameObject& Engine::instantiate(const Template& recipe, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    // Without the batch, a component would wake as soon as the recipe added it, before its
    // siblings existed and before the root was placed.
    beginBatch();
    GameObject& root = createObject(recipe.name, parent);
    if (recipe.build) recipe.build(root);
    root.transform().setPositionAndRotation(position, rotation);
    endBatch();
    return root;
}

GameObject& Engine::instantiate(const Template& recipe, Transform* parent) {
    beginBatch();
    GameObject& root = createObject(recipe.name, parent);
    if (recipe.build) recipe.build(root);
    endBatch();
    return root;
}

void Engine::endBatch() {
    // Only the outermost close wakes anything: at depth 2 this returns with 1, and the next call
    // reaches 0 and goes on.
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    // Take the list first: an Awake that instantiates a template opens and closes a
    // batch of its own, which must wake only that copy, not the rest of this batch.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    // The entries are handles, so a component that an earlier Awake destroyed reads as null and is
    // skipped.
    for (auto& c : pending)
        if (c) componentBecameActive(*c);
}

void Engine::registerComponent(Component& c) {
    // The cast is done once here; later code tests behaviour_ instead. order_ is the behaviour's
    // place in behaviours_, which endComponent uses to clear that slot.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->order_ = static_cast<int>(behaviours_.size());
        behaviours_.push_back(b);
        c.behaviour_ = b;
    }
    if (c.gameObject().activeInHierarchy()) componentBecameActive(c);
}

// May be called repeatedly for one component: awoken_ and live_ keep Awake to a single run and
// OnEnable to one for each time it goes live. The state is checked again on the way out of a
// batch, since the object may have been disabled or destroyed while it waited.
void Engine::componentBecameActive(Component& c) {
    if (batchDepth_ > 0) {
        pendingActivation_.push_back(&c);
        return;
    }
    if (c.destroyed() || !c.gameObject().activeInHierarchy()) return;
    Handle<Component> keep(&c);
    if (!c.awoken_) {
        // Set before the call, so that an Awake that switches its own object off and on does not
        // run again.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!keep) return;
    }
    // Tested after Awake, which may have disabled the component or its object. A disabled
    // component has Awake but no OnEnable.
    if (c.enabled_ && !c.live_ && c.gameObject().activeInHierarchy()) goLive(c);
}

void Engine::goLive(Component& c) {
    c.live_ = true;
    if (Behaviour* b = c.behaviour_; b && b->liveIndex_ < 0) {
        b->liveIndex_ = static_cast<int>(live_.size());
        // Appending leaves the places held by a running pass valid; prepareLive moves the newcomer
        // to its creation order later.
        live_.push_back(b);
        liveChanged_ = true;
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::goDead(Component& c) {
    if (!c.live_) return;
    // Cleared before OnDisable, so a nested call for the same component returns at the first line.
    c.live_ = false;
    if (Behaviour* b = c.behaviour_; b && b->liveIndex_ >= 0) {
        // The slot is nulled, not erased: a running pass holds places in live_, and erasing would
        // shift every later behaviour under it.
        live_[b->liveIndex_] = nullptr;
        b->liveIndex_ = -1;
        liveChanged_ = true;
    }
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed() || object.destroyQueued_) return;
    // The flag keeps a second request in the same frame out of the queue. If the object is
    // destroyed at once meanwhile, the queued handle turns null and is skipped.
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed() || component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void Engine::destroyImmediate(GameObject& object) {
    if (object.destroyed()) return;
    // Disable the whole tree first, then destroy it, so OnDestroy sees no live siblings.
    Handle<GameObject> keep(&object);
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.propagateActive(false);
        // An OnDisable may have destroyed this very object; the handle tells.
        if (!keep) return;
    }
    destroyTree(object);
    // Only the top of the tree needs detaching from a parent; destroyTree cuts the links below it.
    if (Transform* parent = object.transform_.parent()) parent->detachChild(&object.transform_);
    object.transform_.parent_ = nullptr;
}

void Engine::destroyTree(GameObject& object) {
    if (object.destroyed()) return;
    // A copy, because hooks of the children may change the list during the loop. Children end
    // before their parent's components.
    auto children = object.transform_.children();
    for (Transform* child : children)
        destroyTree(child->gameObject());
    // By index, as an OnDestroy may change the component list.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.destroyed()) endComponent(c);
    }
    tags_.remove(object);
    // Empties the handles to the object, while the object itself stays in objects_ until compact.
    object.lifetime_.end();
    object.transform_.children_.clear();
    for (auto* child : children)
        child->parent_ = nullptr;
    needsCompaction_ = true;
}

void Engine::destroyImmediate(Component& component) {
    if (component.destroyed()) return;
    destroyComponentNow(component);
}

// The order matters: OnDisable comes before OnDestroy, and handles to the component still work in
// both. Routines and timers stop after the hooks, so those started in OnDestroy end too. A
// component that never woke gets no OnDestroy.
void Engine::endComponent(Component& c) {
    goDead(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.lifetime_.end();
    if (Behaviour* b = c.behaviour_) {
        routines_.stopAll(*b);
        timers_.cancelAll(*b);
        // Nulled so that the order_ of the others stays right until compact closes the gaps.
        if (b->order_ >= 0) behaviours_[b->order_] = nullptr;
        b->order_ = -1;
    }
}

void Engine::destroyComponentNow(Component& c) {
    endComponent(c);
    auto& list = c.gameObject().components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Kept alive until compact, since the call may come from one of this component's own
            // hooks.
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    const std::vector<GameObject*>& found = tags_.all(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    return tags_.all(tag);
}

// Splits at the first slash: "Canvas/Menu/Play" looks for a root "Canvas" and asks it for
// "Menu/Play". If that root lacks the child, the search goes on with the next root of the same
// name.
GameObject* Engine::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->destroyed() || o->transform().parent() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// Scenes --------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, b] : scenes_)
        out.push_back(name);
    return out;
}

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered");
        return;
    }
    // The last valid request of a frame wins; an unknown name leaves an earlier request in place.
    pendingScene_ = name;
    sceneLoadPending_ = true;
}

void Engine::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered");
        return;
    }
    performSceneLoad(name);
}

void Engine::performSceneLoad(const std::string& name) {
    // Handles, because a hook of one root may destroy another. Only roots are asked whether they
    // survive, and their children go or stay with them.
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* r : roots())
        if (!r->surviveLoads_) doomed.emplace_back(r);
    // Every object of the old scene is disabled before any is destroyed.
    for (auto& h : doomed)
        if (h && h->activeInHierarchy_) {
            h->activeSelf_ = false;
            h->propagateActive(false);
        }
    for (auto& h : doomed)
        if (h) destroyImmediate(*h);
    // Empties the queue before the builder runs, so that nothing the old scene queued is left
    // beside the new objects.
    runDeferredDestroys();
    // Set before the builder runs, as createObject stamps each object with this name.
    sceneName_ = name;
    beginBatch();
    scenes_[name](*this);
    endBatch();
}

// Frames --------------------------------------------------------------------

void Engine::runDeferredDestroys() {
    // Destroys may queue more destroys; drain until none are left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is taken out first, so requests made by the hooks land in a fresh queue and
        // are handled on the next turn of the loop.
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (h) destroyImmediate(*h);
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : components)
            if (h) destroyImmediate(*h);
    }
}

// Frees what the frame ended. step calls it after the passes, when none of their hooks is still
// running.
void Engine::compact() {
    routines_.reap();
    timers_.reap();
    componentGraveyard_.clear();
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const auto& o) { return !o || o->destroyed(); }),
                   objects_.end());
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                      behaviours_.end());
    // Renumbering keeps the relative order, so live_ stays sorted.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->order_ = static_cast<int>(i);
}

// Must run before a pass reads its places. For example, with sortedLive_ 3 and orders 0, null, 4,
// 6, 2, the nulls go and leave 0, 4 and 6, 2; the second part is sorted to 2, 6 and the merge
// gives 0, 2, 4, 6.
void Engine::prepareLive() {
    if (liveChanged_) {
        liveChanged_ = false;
        passesChanged_ = true;
        // Those before the first one added since the last pass are in order already: the
        // added ones (a shown piece's, a car's) are put in order by themselves and merged in.
        auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; };
        const auto added =
            live_.begin() + static_cast<std::ptrdiff_t>(std::min(sortedLive_, live_.size()));
        const auto kept = std::remove(live_.begin(), added, nullptr);
        const auto tail = std::remove(added, live_.end(), nullptr);
        if (kept != added) std::move(added, tail, kept);
        live_.erase(kept + (tail - added), live_.end());
        std::sort(kept, live_.end(), byOrder);
        std::inplace_merge(live_.begin(), kept, live_.end(), byOrder);
        sortedLive_ = live_.size();
        // goDead finds the slot to clear by this index, so it must follow every reordering.
        for (size_t i = 0; i < live_.size(); ++i)
            live_[i]->liveIndex_ = static_cast<int>(i);
    }
    if (passesChanged_) preparePasses();
}

void Engine::preparePasses() {
    passesChanged_ = false;
    for (auto* pass : {&passes_.start, &passes_.fixedUpdate, &passes_.update, &passes_.lateUpdate})
        pass->clear();
    for (size_t i = 0; i < live_.size(); ++i) {
        const Behaviour* b = live_[i];
        if (!b) continue;
        // A place rather than a pointer, so that a pass sees the null goDead leaves there.
        const auto at = static_cast<uint32_t>(i);
        if (!b->started_) passes_.start.push_back(at);
        // A set bit leaves the behaviour out: emptyPasses_ 5 (1 + 4) lists it for Update alone.
        if (!(b->emptyPasses_ & Behaviour::FixedPass)) passes_.fixedUpdate.push_back(at);
        if (!(b->emptyPasses_ & Behaviour::UpdatePass)) passes_.update.push_back(at);
        if (!(b->emptyPasses_ & Behaviour::LatePass)) passes_.lateUpdate.push_back(at);
    }
}

void Engine::runPass(const std::vector<uint32_t>& pass, const char* name,
                     void (Behaviour::*hook)()) {
    // By place: a behaviour may end others, or bring new ones to life (they wait for the
    // next pass).
    for (size_t k = 0; k < pass.size(); ++k) {
        Behaviour* b = live_[pass[k]];
        // One that went live after this frame's Start pass is passed over until it has started.
        if (b && b->started_) Guarded(*b, name, [b, hook] { (b->*hook)(); });
    }
}

void Engine::applicationPaused(bool paused) {
    prepareLive();
    // By index, as in a frame: a hook may end other behaviours.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i])
            Guarded(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

bool Engine::applicationWantsToQuit() {
    prepareLive();
    bool lets = true;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i])
            Guarded(*b, "OnApplicationWantsToQuit",
                    [b, &lets] { lets = b->OnApplicationWantsToQuit() && lets; });
    return lets;
}

void Engine::applicationQuit() {
    prepareLive();
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i])
            Guarded(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

void Engine::step(double realSeconds) {
    time_.advance(realSeconds);
    // By index: a system may be added while the systems run.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->beginFrame();

    // Fixed steps of scaled time: a time scale of 0 stops physics too.
    // The tolerance absorbs the rounding of 1/60 in float, so that a second of game
    // time in any frame length makes 60 steps, not 59.
    fixedAccumulator_ += time_.deltaTime;
    const double tolerance = 1e-4 * time_.fixedDeltaTime;
    // A fixed step of 0 would never use up the accumulator, hence the first test. A frame of 0.05
    // s makes three steps of 1/60 s; any remainder, even one slightly below zero, carries over.
    while (time_.fixedDeltaTime > 0.f && fixedAccumulator_ + tolerance >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        // Repeated for each step, as the hooks of the one before may have changed the live list.
        prepareLive();
        runPass(passes_.fixedUpdate, "FixedUpdate", &Behaviour::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->fixedStep(time_.fixedDeltaTime);
    }

    // Start before the first Update of every behaviour that is live now.
    prepareLive();
    for (size_t k = 0; k < passes_.start.size(); ++k) {
        Behaviour* b = live_[passes_.start[k]];
        if (b && !b->started_) {
            // Set before the call, so a Start that throws is not run again and the behaviour still
            // gets its updates.
            b->started_ = true;
            Guarded(*b, "Start", [b] { b->Start(); });
        }
    }
    // Those not started here went out of the live ones, or came in after the pass began
    // (the live ones changed with that, and the next pass lists them): none stays waiting.
    passes_.start.clear();
    runPass(passes_.update, "Update", &Behaviour::Update);
    routines_.tick();
    timers_.tick();
    // Updates, routines and timers may have changed the live list since the Start pass.
    prepareLive();
    runPass(passes_.lateUpdate, "LateUpdate", &Behaviour::LateUpdate);

    runDeferredDestroys();
    if (sceneLoadPending_) {
        // Cleared first, so a loadScene from the new scene's builder or Awake stays pending for
        // the next frame.
        sceneLoadPending_ = false;
        performSceneLoad(pendingScene_);
    }
    compact();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->endFrame();
    // A copy, so callbacks may add or remove callbacks: an added one first runs next frame, and a
    // removed one still runs in this one.
    auto callbacks = frameEnd_;
    for (auto& [id, cb] : callbacks)
        cb();
}

void Engine::stepFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i)
        step(frameSeconds);
}

int Engine::addFrameEndCallback(std::function<void()> callback) {
    // Ids rise from 1 and the map is sorted by them, so callbacks run in the order they were
    // added.
    int id = nextCallbackId_++;
    frameEnd_[id] = std::move(callback);
    return id;
}

void Engine::removeFrameEndCallback(int id) {
    frameEnd_.erase(id);
}

}  // namespace hw
