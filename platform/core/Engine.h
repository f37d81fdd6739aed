#pragma once
// The engine: scenes, the frame loop, time, timed routines and the object lifecycle.
// One engine exists at a time on a thread (Engine::current()); engines on other threads run
// apart, each with its own systems. The driver calls runFrame with the real
// seconds that passed: the headless runner passes a fixed 1/60 s, the desktop the wall clock.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EditClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace vv {

class EngineSystem;

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();
    // Destroys every object (with their callbacks) while the systems still exist; the
    // destructor does it too. Call it before tearing down the systems behind the engine.
    void shutdown();

    // --- Time ---
    const Time& time() const { return m_time; }
    void setTimeScale(float scale);
    void setFixedDeltaTime(float seconds);
    void runFrame(double realDeltaSeconds);
    void runFrames(int count, double realDeltaSeconds = 1.0 / 60.0);
    // The clocks with the physics step's remainder: a replay that restores them where they
    // were taken steps physics on the same frames and reads the same times.
    struct Clock {
        Time time;
        double fixedAccumulator = 0;
    };
    Clock clock() const { return {m_time, m_fixedAccumulator}; }
    void restoreClock(const Clock& clock);
    // While set, each frame runs for pace(the driver's seconds) (a replay's recorded frames);
    // an empty function gives the driver's seconds back.
    void setFramePace(std::function<double(double)> pace) { m_pace = std::move(pace); }

    // --- Scenes ---
    // Build index is the order of registration.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Replaces the active scene after the current frame. False (and a log line) for an unknown name.
    bool loadScene(std::string_view name);
    // Replaces the active scene at once; for start-up and between frames of a script.
    bool loadSceneNow(std::string_view name);
    Scene& activeScene() { return *m_activeScene; }
    const Scene& activeScene() const { return *m_activeScene; }
    // The scene of objects kept across scene loads.
    Scene& persistentScene() { return *m_persistentScene; }
    // Templates live here: never live, so they get no callbacks until cloned.
    Scene& templates() { return *m_templates; }
    // Moves a root object (or the root of the given object) into the kept scene.
    void dontDestroyOnLoad(GameObject& object);

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Copies source and its hierarchy; the copy's root is named "<name>(Clone)". Without a
    // parent the copy takes the source's world pose at the active scene's root; with one it
    // keeps the source's local pose under that parent.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);

    // Destruction at the end of the frame, or at once.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);

    // --- Finding (active objects only, in the active and the kept scene) ---
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    // A path of names from a root object: "Canvas/Popup/Play".
    GameObject* find(std::string_view path) const;
    void forEachActiveObject(const std::function<void(GameObject&)>& visit) const;
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        forEachActiveObjectUntil([&](GameObject& o) { return (found = o.getComponent<T>()) != nullptr; });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> found;
        // The object's remembered hits are read in place: a list per object of a scene walk
        // was most of a drag's search.
        forEachActiveObjectUntil([&](GameObject& o) {
            for (void* hit : o.componentsOfType(typeid(T), &GameObject::castTo<T>))
                if (static_cast<T*>(hit)->enabled()) found.push_back(static_cast<T*>(hit));
            return false;
        });
        return found;
    }

    // Whether some enabled, active component whose type defines a pointer callback meets the
    // test: an input system need not search for what nobody would hear about.
    bool anyPointerListener(const std::function<bool(const Component&)>& where) const;

    // --- State of the static facades ---
    // This engine's one T, made (value-initialised) on first ask and gone with the engine:
    // what a static facade such as Screen or the UI theme keeps, so that each engine starts
    // from the defaults. T is a type of the facade's own; outlives every object.
    template <class T>
    T& state() {
        static constexpr char key = 0;
        for (const FacadeState& s : m_facadeStates)
            if (s.key == &key) return *static_cast<T*>(s.value.get());
        m_facadeStates.push_back({&key, StatePtr(new T(), [](void* value) { delete static_cast<T*>(value); })});
        return *static_cast<T*>(m_facadeStates.back().value.get());
    }
    // Edits to any object's pose, parent or layer so far (see EditClock.h).
    unsigned long long editCount() const { return m_editCount; }

    // --- Routines and systems ---
    RoutineScheduler& routines() { return m_routines; }
    // A routine owned by the engine itself (stops only when done or on request).
    RoutineHandle startRoutine(Routine routine) { return m_routines.start(nullptr, std::move(routine)); }
    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);

    // Queue activation of whole scenes or templates so that every object's awake runs before
    // any onEnable; scene building runs inside one.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Engine& engine);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        Engine& m_engine;
    };

private:
    using StatePtr = std::unique_ptr<void, void (*)(void*)>;
    struct FacadeState {
        const void* key;
        StatePtr value;
    };
    // First, so that it goes last: objects may still reach it while they are destroyed.
    std::vector<FacadeState> m_facadeStates;
    unsigned long long m_editCount = 0;

    // The objects and components tell the engine of what changes their lifecycle.
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Cloner;

    void objectActivated(GameObject& object);
    void objectDeactivated(GameObject& object);
    void componentAttached(Component& component);
    void componentEnabledChanged(Component& component);
    // An object or component was added, moved or reordered somewhere.
    void hierarchyEdited() { ++m_hierarchyEdits; }
    friend void editClock::tick();

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    const SceneEntry* sceneEntry(std::string_view name) const;
    // The entry of a scene to load; an unknown name is logged.
    const SceneEntry* sceneToLoad(std::string_view name) const;
    void forEachActiveObjectUntil(const std::function<bool(GameObject&)>& visit) const;
    void activate(const std::vector<GameObject*>& roots);
    // Takes the components of refs out of the live lists and stops their routines.
    void deactivate(const std::vector<Ref<Component>>& refs);
    void makeLive(Component& component);
    void makeUnlive(Component& component);
    void queueStart(Component& component);
    void runPendingStarts();
    // Runs a frame hook over its live list as it stood when the walk began.
    template <detail::Hook hook>
    void runHook();
    void compactLive(detail::Hook hook);
    void compactAllLive();
    void processDestroyQueue();
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void unloadScene(Scene& scene);

    static thread_local Engine* s_current; // the engine of this thread

    Time m_time;
    double m_fixedAccumulator = 0;
    std::function<double(double)> m_pace;
    RoutineScheduler m_routines;
    std::vector<EngineSystem*> m_systems;

    std::vector<SceneEntry> m_sceneRegistry;
    std::unique_ptr<Scene> m_activeScenePtr;
    Scene* m_activeScene = nullptr;
    std::unique_ptr<Scene> m_persistentScene;
    std::unique_ptr<Scene> m_templates;
    std::string m_pendingSceneLoad;

    // The live components that define each hooked callback, in the order they became live.
    std::vector<detail::LiveEntry> m_live[detail::kHookCount];
    bool m_liveHasGaps[detail::kHookCount] = {};
    // The live lists keep their gaps while this is above 0: during a walk over one of them,
    // and while a whole hierarchy goes unlive.
    int m_compactionHolds = 0;
    std::vector<Ref<Component>> m_pendingStart;
    size_t m_pendingStartPruneAt = 64;
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;

    // Spare room for the lists that activation, destruction and cloning make each time.
    std::vector<Ref<Component>> m_componentScratch;
    std::vector<CloneRemap::Mark> m_cloneScratch;

    unsigned long long m_hierarchyEdits = 0;

    int m_batchDepth = 0;
    std::vector<Ref<GameObject>> m_batchedRoots;
};

} // namespace vv
