// The engine's own cost: a frame of 10,000 idle components, and cloning a 100-object
// template, each beside a plain-C++ baseline doing the same work without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

// The update does next to nothing, so the measured time is mostly the engine's cost of reaching
// each component.
class Idle : public vv::Behaviour<Idle> {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};

constexpr int kComponents = 10000;

void EngineFrame10kComponents(benchmark::State& state) {
    vv::Engine engine;
    for (int i = 0; i < kComponents; ++i) engine.createObject("o").addComponent<Idle>();
    // One frame runs untimed, which keeps any first-frame work on the new components out of the
    // figure.
    engine.runFrame(1.0 / 60);
    for (auto _ : state) engine.runFrame(1.0 / 60);
    // Counted per component, so the rate compares directly with the baseline's.
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(EngineFrame10kComponents);

// Baseline: the same virtual call on 10,000 heap objects in a plain vector.
struct PlainBase {
    // Virtual because the objects are deleted through unique_ptr<PlainBase>.
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct PlainIdle : PlainBase {
    int ticks = 0;
    void update() override { ++ticks; }
};

void BaselineLoop10kObjects(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainIdle>());
    for (auto _ : state) {
        for (auto& o : objects) o->update();
        // Makes the compiler treat memory as read here, so the increments cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BaselineLoop10kObjects);

// Holds a reference to another object of the same template, so the clone has links to deal with as
// well as plain values.
class Linked : public vv::Behaviour<Linked> {
public:
    vv::Ref<vv::GameObject> next;
    float value = 1;
};

void EngineClone100ObjectTemplate(benchmark::State& state) {
    vv::Engine engine;
    vv::GameObject& root = engine.templates().createObject("Module");
    vv::GameObject* previous = &root;
    for (int i = 1; i < 100; ++i) {
        vv::GameObject& child = engine.templates().createObject("part" + std::to_string(i), &root);
        // Each component sits on the previous object and points to the new one, so 99 of the 100
        // objects carry one and the last part has none. All parts are direct children of the root.
        previous->addComponent<Linked>().next = child;
        previous = &child;
    }
    for (auto _ : state) {
        vv::GameObject& copy = engine.instantiate(root);
        // Destroyed inside the timed loop, so the figure covers cloning and freeing together and
        // copies do not pile up.
        engine.destroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(EngineClone100ObjectTemplate);

// Baseline: a plain tree of 100 nodes with a name, a pose and one owned component, copied
// and freed.
struct PlainNode {
    std::string name;
    float pose[10] = {};
    std::unique_ptr<float> component;
    std::vector<std::unique_ptr<PlainNode>> children;
};

// Copies depth first, giving each copied node its own component and children; a node without a
// component stays without one.
std::unique_ptr<PlainNode> copyTree(const PlainNode& source) {
    auto copy = std::make_unique<PlainNode>();
    copy->name = source.name;
    std::copy(std::begin(source.pose), std::end(source.pose), copy->pose);
    if (source.component) copy->component = std::make_unique<float>(*source.component);
    for (const auto& c : source.children) copy->children.push_back(copyTree(*c));
    return copy;
}

void BaselineCopy100NodeTree(benchmark::State& state) {
    PlainNode root;
    root.name = "Module";
    // The same shape as the engine's template: 99 children directly under the root and 99
    // components, here with the root as the node that has none.
    for (int i = 1; i < 100; ++i) {
        auto child = std::make_unique<PlainNode>();
        child->name = "part" + std::to_string(i);
        child->component = std::make_unique<float>(1.0f);
        root.children.push_back(std::move(child));
    }
    for (auto _ : state) {
        auto copy = copyTree(root);
        // Keeps the copy from being optimised away; it is freed at the end of each pass, within
        // the timing.
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BaselineCopy100NodeTree);

} // namespace

BENCHMARK_MAIN();
