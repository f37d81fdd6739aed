/*
 * Drives game objects through a frame and through their lives. Each frame advances the clocks,
 * takes as many fixed steps as the scaled time allows, runs the update hooks and systems, then
 * empties the destroy queue and swaps scenes if one was asked for. Activation wakes components,
 * enters them in per-hook live lists and queues their start; deactivation blanks their list slots,
 * and destruction builds on that. Callbacks may create, disable or destroy objects at nearly any
 * point, so the code holds Refs, rechecks flags after callbacks and sets its own state before
 * calling out.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/detail/Borrowed.h"

namespace vv {

thread_local Engine* Engine::s_current = nullptr;

// The persistent and template scenes are built from the engine reference alone, before s_current
// is set. The active scene follows once the engine can be reached through current().
Engine::Engine()
    : m_routines(m_time),
      m_persistentScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)),
      m_templates(std::make_unique<Scene>(*this, "Templates", -1, false)) {
    assert(!s_current && "one engine at a time");
    s_current = this;
    m_activeScenePtr = std::make_unique<Scene>(*this, "Untitled", -1, true);
    m_activeScene = m_activeScenePtr.get();
}

Engine::~Engine() {
    // s_current is cleared only after shutdown, so onDisable and onDestroy callbacks can still use
    // Engine::current().
    shutdown();
    s_current = nullptr;
}

// The queue is drained after the three scenes because callbacks run by the unloading may have
// queued further destruction. A second call, such as the destructor's, finds empty scenes unless
// objects were made in between.
void Engine::shutdown() {
    unloadScene(*m_activeScene);
    unloadScene(*m_persistentScene);
    unloadScene(*m_templates);
    processDestroyQueue();
    m_routines.stopAll();
}

Engine& Engine::current() {
    assert(s_current && "no engine exists");
    return *s_current;
}

bool Engine::exists() { return s_current != nullptr; }

void editClock::tick() {
    if (Engine::exists()) ++Engine::current().m_editCount;
}

unsigned long long editClock::now() { return Engine::exists() ? Engine::current().editCount() : 0; }

// ---------------------------------------------------------------- time and the frame

void Engine::setTimeScale(float scale) { m_time.timeScale = std::max(0.0f, scale); }

// Zero and negative lengths are ignored and the old step stays, because the step loop in runFrame
// needs a positive length to use up its accumulator.
void Engine::setFixedDeltaTime(float seconds) {
    if (seconds > 0) m_time.fixedDeltaTime = seconds;
}

void Engine::runFrames(int count, double realDeltaSeconds) {
    for (int i = 0; i < count; ++i) runFrame(realDeltaSeconds);
}

// Time also carries the time scale, the step length and the frame count, so these go back with the
// clocks. Objects, routines and pending work are left as they are.
void Engine::restoreClock(const Clock& clock) {
    m_time = clock.time;
    m_fixedAccumulator = clock.fixedAccumulator;
}

void Engine::runFrame(double realDeltaSeconds) {
    // Pacing comes before the first use of the seconds, so the real, unscaled and scaled clocks
    // all follow the replaced value.
    if (m_pace) realDeltaSeconds = m_pace(realDeltaSeconds);
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    m_time.realDeltaSeconds = realDeltaSeconds;
    m_time.realtimeSinceStartup += realDeltaSeconds;
    m_time.unscaledTime = m_time.realtimeSinceStartup;
    // The cap applies before the scale and leaves the unscaled clocks alone. With a maximum of
    // 0.25 and a scale of 2, a 1 s frame adds 1 s of real time but 0.5 s of scaled time.
    const double scaled = std::min(realDeltaSeconds, static_cast<double>(m_time.maximumDeltaTime)) * m_time.timeScale;
    const float frameDelta = static_cast<float>(scaled);
    m_time.deltaTime = frameDelta;
    m_time.time += scaled;

    for (EngineSystem* s : m_systems) s->beforeFrame(*this);
    runPendingStarts();

    // Physics steps from accumulated scaled time; the step length may change between steps.
    m_fixedAccumulator += scaled;
    // A remainder that rounding has left up to a billionth of a second short still counts as a
    // full step; the accumulator may then end slightly below zero. With a step of 0.02 and frames
    // of 1/60 s, the first frame takes no step and the next five take one each.
    constexpr double kSlack = 1e-9;
    while (m_time.fixedDeltaTime > 0 && m_fixedAccumulator + kSlack >= m_time.fixedDeltaTime) {
        // The length is copied because a callback may change fixedDeltaTime during the step; the
        // amount taken off the accumulator must equal the amount simulated.
        const float step = m_time.fixedDeltaTime;
        m_time.inFixedStep = true;
        m_time.deltaTime = step;
        m_time.fixedTime += step;
        // The hooks run before the systems step, so what they change is seen by the systems in
        // this same step.
        runHook<detail::kFixedUpdateHook>();
        for (EngineSystem* s : m_systems) s->fixedStep(*this, step);
        m_time.inFixedStep = false;
        // Routines resume with inFixedStep already false, while deltaTime still holds the step
        // length.
        m_routines.resumeAfterFixedStep();
        m_fixedAccumulator -= step;
        // Components that went live during this step get their start before the next step's hooks.
        runPendingStarts();
    }
    m_time.inFixedStep = false;
    // Puts back the frame's own delta, which the fixed steps had replaced, before the update hooks
    // read it.
    m_time.deltaTime = frameDelta;

    runPendingStarts();
    runHook<detail::kUpdateHook>();
    m_routines.resumeAfterUpdate();
    runHook<detail::kLateUpdateHook>();
    for (EngineSystem* s : m_systems) s->afterUpdate(*this);
    for (EngineSystem* s : m_systems) s->render(*this);
    m_routines.resumeEndOfFrame();
    // Destruction waits until rendering and the end-of-frame routines are done, so an object
    // passed to destroy() during the frame still exists for them.
    processDestroyQueue();

    if (!m_pendingSceneLoad.empty()) {
        // The name is moved out and the request cleared before loading, so a loadScene call made
        // by the new scene's builder is kept for the end of the next frame. The local string also
        // keeps the name alive throughout the load.
        const std::string name = std::move(m_pendingSceneLoad);
        m_pendingSceneLoad.clear();
        loadSceneNow(name);
    }
}

// The length is read once, so components that go live during the walk are appended beyond it and
// wait for the next walk. Those that go unlive leave a null slot, and the hold keeps slots from
// shifting under the index until the walk ends.
template <detail::Hook hook>
void Engine::runHook() {
    ++m_compactionHolds;
    const std::vector<detail::LiveEntry>& live = m_live[hook];
    const size_t count = live.size();
    for (size_t i = 0; i < count;) {
        // A run of one type goes through its runner; a lone component straight through its
        // virtual table, so that it costs one call as before.
        if (i + 1 < count && live[i + 1].run == live[i].run) {
            // The runner handles neighbouring entries that share it and returns the index to go on
            // from. For runs A, A, B the walk enters the runner at 0, while the lone B takes the
            // virtual call.
            i = live[i].run(live, i, count);
            continue;
        }
        Component* c = live[i++].component;
        if (c && c->receivesFrames()) Component::callVirtual<hook>(*c);
    }
    --m_compactionHolds;
    compactLive(hook);
}

// Closes the gaps while keeping the order in which components went live, and rewrites each stored
// index to match: A, gap, B becomes A at 0 and B at 1. While a hold is on it does nothing, and the
// gap flag stays set for a later call.
void Engine::compactLive(detail::Hook hook) {
    if (m_compactionHolds > 0 || !m_liveHasGaps[hook]) return;
    std::vector<detail::LiveEntry>& live = m_live[hook];
    size_t out = 0;
    for (const detail::LiveEntry& entry : live) {
        if (!entry.component) continue;
        entry.component->m_hookIndex[hook] = static_cast<int>(out);
        live[out++] = entry;
    }
    live.resize(out);
    m_liveHasGaps[hook] = false;
}

void Engine::compactAllLive() {
    for (int h = 0; h < detail::kHookCount; ++h) compactLive(static_cast<detail::Hook>(h));
}

bool Engine::anyPointerListener(const std::function<bool(const Component&)>& where) const {
    // The live list already excludes disabled and inactive components; those waiting for
    // destruction can still be in it and are skipped here.
    for (const detail::LiveEntry& entry : m_live[detail::kPointerHook])
        if (const Component* c = entry.component; c && !c->m_destroyPending && where(*c)) return true;
    return false;
}

void Engine::queueStart(Component& c) {
    // Objects made and destroyed between frames would otherwise pile up here; dropping those
    // that will never start keeps the queue as long as what may still start.
    if (m_pendingStart.size() >= m_pendingStartPruneAt) {
        std::erase_if(m_pendingStart, [](const Ref<Component>& ref) {
            const Component* queued = ref.get();
            return !queued || queued->m_started || queued->m_destroyPending;
        });
        // Doubling the threshold keeps pruning rare as the queue grows. If 64 entries all survive,
        // the next pruning comes at 128; if 24 survive, it comes at 64 again.
        m_pendingStartPruneAt = std::max<size_t>(64, 2 * m_pendingStart.size());
    }
    m_pendingStart.emplace_back(&c);
}

void Engine::runPendingStarts() {
    while (!m_pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        // The queue is swapped out because start() can make more components live, which appends to
        // m_pendingStart. The outer loop then starts those within the same call.
        batch.swap(m_pendingStart);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            // A component that is not live is dropped here without losing its start: makeLive
            // queues it again as long as m_started is false. The same check makes duplicate
            // entries harmless.
            if (!c || c->m_started || !c->m_live || c->m_destroyPending) continue;
            c->m_started = true;
            c->start();
        }
    }
}

// ---------------------------------------------------------------- lifecycle

Engine::ActivationBatch::ActivationBatch(Engine& engine) : m_engine(engine) { ++m_engine.m_batchDepth; }

// Only the outermost batch activates; inner ones just lower the depth. Roots destroyed since they
// were queued read as null and drop out.
Engine::ActivationBatch::~ActivationBatch() {
    if (--m_engine.m_batchDepth > 0) return;
    std::vector<GameObject*> roots;
    for (const Ref<GameObject>& r : m_engine.m_batchedRoots)
        if (GameObject* o = r.get()) roots.push_back(o);
    // Cleared before activating, since an awake may open a batch of its own, which must start from
    // an empty list.
    m_engine.m_batchedRoots.clear();
    m_engine.activate(roots);
}

void Engine::objectActivated(GameObject& object) {
    if (m_batchDepth > 0) {
        m_batchedRoots.emplace_back(&object);
        return;
    }
    activate({&object});
}

namespace {

// Lists parents before their children and skips the whole subtree below an inactive or destroyed
// object. Refs are stored because the callbacks run over the list may destroy its members.
void collectActive(GameObject& object, std::vector<Ref<Component>>& out) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    for (const auto& c : object.components()) out.emplace_back(c.get());
    for (size_t i = 0; i < object.childCount(); ++i) collectActive(object.child(i), out);
}

// Unlike collectActive, this includes inactive and already marked objects, since teardown must
// reach components that were never live as well.
void collectAll(GameObject& object, std::vector<Ref<Component>>& out) {
    for (const auto& c : object.components()) out.emplace_back(c.get());
    for (size_t i = 0; i < object.childCount(); ++i) collectAll(object.child(i), out);
}

} // namespace

// Works in two passes, awake and then enable. The flags make it repeatable: a component already
// awake or live is passed over, so a root listed twice or activated again gets no second callback.
void Engine::activate(const std::vector<GameObject*>& roots) {
    detail::Borrowed<Ref<Component>> components(m_componentScratch);
    for (GameObject* root : roots)
        if (root->activeInHierarchy()) collectActive(*root, *components);
    // Every component of the batch is created before any is enabled.
    for (const Ref<Component>& ref : *components) {
        Component* c = ref.get();
        if (!c || c->m_awoken || c->m_destroyPending || !c->gameObject().activeInHierarchy()) continue;
        c->m_awoken = true;
        c->awake();
    }
    for (const Ref<Component>& ref : *components) {
        Component* c = ref.get();
        // Everything is tested again because an awake in the first pass may have disabled,
        // deactivated or destroyed this component, or already made it live through a nested
        // activation.
        if (c && c->m_awoken && c->m_enabled && !c->m_live && !c->m_destroyPending &&
            c->gameObject().activeInHierarchy())
            makeLive(*c);
    }
}

// The live flag, list entries and start request are all in place before onEnable, so an onEnable
// that disables its own component goes through makeUnlive correctly. The queued start is then
// skipped because the component is no longer live.
void Engine::makeLive(Component& c) {
    c.m_live = true;
    const unsigned hooks = c.hooks();
    for (int h = 0; h < detail::kHookCount; ++h) {
        if (!(hooks & (1u << h))) continue;
        c.m_hookIndex[h] = static_cast<int>(m_live[h].size());
        m_live[h].push_back({&c, c.hookRunner(static_cast<detail::Hook>(h))});
    }
    if (!c.m_started) queueStart(c);
    c.onEnable();
}

// Blanks the component's slots instead of erasing them, so a walk in progress keeps its positions.
// The bookkeeping is finished before onDisable, and the component is not touched afterwards
// because that callback may destroy it.
void Engine::makeUnlive(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    for (int h = 0; h < detail::kHookCount; ++h) {
        int& index = c.m_hookIndex[h];
        if (index < 0) continue;
        if (index < static_cast<int>(m_live[h].size())) m_live[h][static_cast<size_t>(index)].component = nullptr;
        index = -1;
        m_liveHasGaps[h] = true;
    }
    c.onDisable();
    compactAllLive();
}

void Engine::objectDeactivated(GameObject& object) {
    detail::Borrowed<Ref<Component>> refs(m_componentScratch);
    collectAll(object, *refs);
    deactivate(*refs);
}

// Routines stop for each surviving component in the list, even one that was not live. Merely
// disabling a component goes through makeUnlive alone and leaves its routines running.
void Engine::deactivate(const std::vector<Ref<Component>>& refs) {
    // One compaction for the whole hierarchy, not one per component.
    ++m_compactionHolds;
    for (const Ref<Component>& ref : refs)
        if (Component* c = ref.get()) makeUnlive(*c);
    --m_compactionHolds;
    compactAllLive();
    if (m_routines.empty()) return;
    // Owners are gathered after the onDisable calls, so components destroyed by them are left out
    // of the raw pointer list.
    std::vector<const Component*> owners;
    for (const Ref<Component>& ref : refs)
        if (Component* c = ref.get()) owners.push_back(c);
    m_routines.stopOwnedBy(owners);
}

// Sends the whole object through activation again; the flags checked in activate let only
// components that still need waking or enabling through.
void Engine::componentAttached(Component& component) {
    GameObject& object = component.gameObject();
    if (object.activeInHierarchy()) objectActivated(object);
}

void Engine::componentEnabledChanged(Component& c) {
    // Before awake a change of the enabled flag needs no action here, because the second pass of
    // activate reads the flag itself.
    if (!c.gameObject().activeInHierarchy() || !c.m_awoken || c.m_destroyPending) return;
    if (c.m_enabled && !c.m_live) makeLive(c);
    if (!c.m_enabled && c.m_live) makeUnlive(c);
}

// ---------------------------------------------------------------- destruction

namespace {
void markDestroyed(GameObject& object, void (*mark)(GameObject&)) {
    mark(object);
    for (size_t i = 0; i < object.childCount(); ++i) markDestroyed(object.child(i), mark);
}
} // namespace

// Marks the whole hierarchy at once, so searches and pending starts skip it for the rest of the
// frame. Only the top object is queued, as destroyNow takes its descendants along; destroying an
// already marked child adds nothing.
void Engine::destroy(GameObject& object) {
    if (object.m_destroyPending) return;
    markDestroyed(object, [](GameObject& o) {
        o.m_destroyPending = true;
        for (const auto& c : o.m_components) c->m_destroyPending = true;
        o.forgetComponentLookups();
    });
    m_destroyObjects.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    component.gameObject().forgetComponentLookups();
    m_destroyComponents.emplace_back(&component);
}

void Engine::destroyImmediate(GameObject& object) { destroyNow(object); }

void Engine::destroyImmediate(Component& component) { destroyNow(component); }

// Callbacks may queue more destruction, so the queues are swapped out and the loop goes on until
// both are empty. Within a round, single components go before whole objects.
void Engine::processDestroyQueue() {
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(m_destroyComponents);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.get()) destroyNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_destroyObjects);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
}

// Disables the whole hierarchy first, then calls onDestroy on each component, and only then
// detaches and frees the object. Each stage checks that its target survived the callbacks of the
// one before.
void Engine::destroyNow(GameObject& object) {
    Ref<GameObject> alive(&object);
    detail::Borrowed<Ref<Component>> refs(m_componentScratch);
    collectAll(object, *refs);
    // The count is taken before the onDisable callbacks; a difference afterwards means the
    // collected list may no longer match the hierarchy and has to be built again.
    const unsigned long long edits = m_hierarchyEdits;
    deactivate(*refs);
    if (!alive) return;
    // What onDisable added or moved is destroyed too; what it destroyed reads as none.
    if (m_hierarchyEdits != edits) {
        refs->clear();
        collectAll(object, *refs);
    }
    for (const Ref<Component>& ref : *refs) {
        Component* c = ref.get();
        if (!c) continue;
        // Made live by what the others' onDisable did: it leaves the live lists as they did.
        makeUnlive(*c);
        if (!ref) continue;
        c->m_destroyPending = true;
        c->gameObject().forgetComponentLookups();
        if (c->m_awoken) {
            // Cleared before the callback, so a nested destruction of the same component cannot
            // call onDestroy twice. Components that never woke, such as those of templates, get no
            // onDestroy.
            c->m_awoken = false;
            c->onDestroy();
        }
    }
    if (!alive) return;
    // Ownership comes from the parent for a child and from the scene for a root, so the object has
    // left their lists before it is freed.
    std::unique_ptr<GameObject> owned =
        object.m_parent ? object.m_parent->detachChild(object) : object.m_scene->releaseRoot(object);
    owned.reset();
}

void Engine::destroyNow(Component& component) {
    Ref<Component> alive(&component);
    makeUnlive(component);
    if (!alive) return;
    m_routines.stopOwnedBy({&component});
    component.m_destroyPending = true;
    component.gameObject().forgetComponentLookups();
    if (component.m_awoken) {
        component.m_awoken = false;
        component.onDestroy();
    }
    if (!alive) return;
    auto& list = component.gameObject().m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &component) {
            // The component is held here until the block ends, so it is still valid for the
            // gameObject() call below, and its destructor runs after the list and the remembered
            // lookups have dropped it.
            auto owned = std::move(*it);
            list.erase(it);
            component.gameObject().forgetComponentLookups();
            break;
        }
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
    for (SceneEntry& entry : m_sceneRegistry)
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    m_sceneRegistry.push_back({std::move(name), std::move(builder)});
}

const Engine::SceneEntry* Engine::sceneEntry(std::string_view name) const {
    for (const SceneEntry& entry : m_sceneRegistry)
        if (entry.name == name) return &entry;
    return nullptr;
}

const Engine::SceneEntry* Engine::sceneToLoad(std::string_view name) const {
    const SceneEntry* entry = sceneEntry(name);
    if (!entry) log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return entry;
}

bool Engine::hasScene(std::string_view name) const { return sceneEntry(name) != nullptr; }

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : m_sceneRegistry) names.push_back(e.name);
    return names;
}

// Checks the name now but loads at the end of the frame. A second call in the same frame replaces
// the first request.
bool Engine::loadScene(std::string_view name) {
    if (!sceneToLoad(name)) return false;
    m_pendingSceneLoad = std::string(name);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    const SceneEntry* entry = sceneToLoad(name);
    if (!entry) return false;
    // Builder and index are taken before anything is unloaded: a callback or the builder may
    // register scenes, and growing the registry would leave the entry pointer dangling.
    const SceneBuilder builder = entry->builder;
    const int index = static_cast<int>(entry - m_sceneRegistry.data());
    unloadScene(*m_activeScene);
    // Drains destruction queued by the old scene's callbacks before the Scene itself is replaced.
    processDestroyQueue();
    m_activeScenePtr = std::make_unique<Scene>(*this, std::string(name), index, true);
    m_activeScene = m_activeScenePtr.get();
    {
        // The inner block ends the batch before the systems hear of the scene, so its objects have
        // had awake and onEnable by then. Their start waits for the next runPendingStarts.
        ActivationBatch batch(*this);
        builder(*m_activeScene);
    }
    for (EngineSystem* s : m_systems) s->sceneLoaded(*this);
    return true;
}

void Engine::unloadScene(Scene& scene) {
    while (!scene.m_roots.empty()) destroyNow(*scene.m_roots.back());
}

// A child cannot be kept alone: its topmost parent moves with everything below it. Nothing happens
// if that root is already in the kept scene.
void Engine::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == m_persistentScene.get()) return;
    std::unique_ptr<GameObject> owned = root->scene().releaseRoot(*root);
    if (owned) m_persistentScene->adoptRoot(std::move(owned));
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    return m_activeScene->createObject(std::move(name), parent);
}

// ---------------------------------------------------------------- finding

namespace {

// Depth first over the active, not destroyed objects; children are read by index, so a visit
// that adds or removes objects never leaves the walk holding a stale list.
bool walkActive(GameObject& object, const std::function<bool(GameObject&)>& visit) {
    // A true result means the visitor asked to stop, and it is passed up through the recursion to
    // end the walk.
    if (!object.activeSelf() || object.isDestroyed()) return false;
    if (visit(object)) return true;
    for (size_t i = 0; i < object.childCount(); ++i)
        if (walkActive(object.child(i), visit)) return true;
    return false;
}

// The active, not destroyed child of that name.
GameObject* activeChild(const GameObject& parent, std::string_view name) {
    for (size_t i = 0; i < parent.childCount(); ++i) {
        GameObject& c = parent.child(i);
        if (c.name() == name && c.activeSelf() && !c.isDestroyed()) return &c;
    }
    return nullptr;
}

} // namespace

// The active scene is searched before the kept one, so it wins when both hold a match. The root
// count is read again on each pass because a visit may add or remove roots.
void Engine::forEachActiveObjectUntil(const std::function<bool(GameObject&)>& visit) const {
    for (Scene* scene : {m_activeScene, m_persistentScene.get()})
        for (size_t i = 0; i < scene->m_roots.size(); ++i)
            if (walkActive(*scene->m_roots[i], visit)) return;
}

void Engine::forEachActiveObject(const std::function<void(GameObject&)>& visit) const {
    forEachActiveObjectUntil([&](GameObject& o) {
        visit(o);
        return false;
    });
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    // The assignment yields a non-null pointer, so the first object with the tag is stored and
    // also ends the walk.
    forEachActiveObjectUntil([&](GameObject& o) { return o.compareTag(tag) && (found = &o); });
    return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachActiveObject([&](GameObject& o) {
        if (o.compareTag(tag)) found.push_back(&o);
    });
    return found;
}

// For "Canvas/Popup/Play" the root name is "Canvas" and the rest "Popup/Play". If the rest fails
// under one root, the next root of that name is tried; below a root, only the first active child
// of each name is followed.
GameObject* Engine::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : {m_activeScene, m_persistentScene.get()})
        for (const auto& root : scene->m_roots) {
            if (root->name() != rootName || !root->activeSelf() || root->isDestroyed()) continue;
            // Walk active children only, as a player's engine does.
            GameObject* at = root.get();
            std::string_view remaining = rest;
            while (at && !remaining.empty()) {
                const size_t s = remaining.find('/');
                at = activeChild(*at, remaining.substr(0, s));
                remaining = s == std::string_view::npos ? std::string_view() : remaining.substr(s + 1);
            }
            if (at) return at;
        }
    return nullptr;
}

// ---------------------------------------------------------------- systems

void Engine::addSystem(EngineSystem& system) {
    // Systems are called in the order they were added, and adding one twice has no effect. The
    // engine keeps a plain pointer, so a system must outlive its registration.
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end()) m_systems.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), &system), m_systems.end());
}

} // namespace vv
