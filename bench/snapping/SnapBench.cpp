// The snapping engine at the builder's sizes, each beside its baseline in the same run:
//   DragUpdate1000 over DragSearchLiteral1000: one frame of a drag among 1,000 pieces of four
//     sockets (a third of them linked in pairs) with a piece of two free sockets held, against
//     the candidate search as written (a scene walk and new candidate lists for each free
//     socket, each list fully sorted, then the pairs sorted). Target: a frame ≤ 1 ms.
//   Chain200 over BuildRoad200: laying a 200-module road by clone and SnapTo, against building
//     that road's record at its stored poses. Target: ≤ 2×.
// Pin it to one core (taskset -c N) and compare within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "snapping/DragDropAction3D.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace {

using velvane::snapping::DragDropAction3D;
using velvane::snapping::DragDropSnapMode;
using velvane::snapping::SnapPiece;
using velvane::snapping::SnapSocket;

// The drag with its candidate list builder in reach of the literal search.
struct Drag : DragDropAction3D {
    Drag() : DragDropAction3D(nullptr, DragDropSnapMode::METERS_3D, 5, false) {}
    using DragDropAction3D::GetAllSocketsInSceneAvailableFor;
};

// 1,000 pieces on a 40 × 25 grid (3 m apart) in the x–y plane, four sockets each (out ±x, ±y);
// every third pair of neighbours along x linked; a loose held piece of two sockets.
class DragScene {
public:
    DragScene() : input(engine) {
        vv::Screen::setSize(1280, 720);
        vv::GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({60, 36, -150});
        eye.addComponent<vv::Camera>();
        vv::GameObject& settings = engine.createObject("Settings");
        settings.setActive(false);
        settings.addComponent<velvane::snapping::JoineryScene>().showDebugMessages = false;
        settings.setActive(true);
        std::vector<SnapPiece*> grid;
        for (int i = 0; i < 1000; ++i) {
            SnapPiece& p = piece("P" + std::to_string(i), {static_cast<float>(i % 40) * 3, static_cast<float>(i / 40) * 3, 0});
            for (vv::Vector3 out : {vv::Vector3::right(), vv::Vector3::left(), vv::Vector3::up(), vv::Vector3::down()})
                socket(p, out);
            grid.push_back(&p);
        }
        for (int i = 0; i + 1 < 1000; i += 6) {
            SnapSocket& a = *grid[static_cast<size_t>(i)]->sockets()[1];
            SnapSocket& b = *grid[static_cast<size_t>(i + 1)]->sockets()[0];
            a.ConnectWithoutMoving(b, true);
        }
        held = &piece("Held", {61.2f, 37, 0});
        socket(*held, vv::Vector3::right());
        socket(*held, vv::Vector3::left());
        engine.runFrames(1);
        const vv::Vector3 screen = eye.getComponent<vv::Camera>()->worldToScreenPoint({61.2f, 37, 0});
        input.queuePointerMove({screen.x, screen.y});
        engine.runFrames(1);
        drag.StartDrag(held->gameObject(), nullptr);
    }

    // The literal search: the best pair, or none.
    std::optional<DragDropAction3D::SeparatedSocketPair> literal() {
        std::vector<DragDropAction3D::SeparatedSocketPair> pairs;
        const vv::Vector3 offset = drag._nextPosition - held->transform().position();
        for (SnapSocket* s1 : held->GetAllUnconnectedSockets()) {
            std::vector<SnapSocket*> candidates = drag.GetAllSocketsInSceneAvailableFor(*s1, held, true);
            const vv::Vector3 p = s1->attachPoint() + offset;
            std::stable_sort(candidates.begin(), candidates.end(), [&](const SnapSocket* a, const SnapSocket* b) {
                return vv::distance(p, a->attachPoint()) < vv::distance(p, b->attachPoint());
            });
            if (!candidates.empty()) pairs.emplace_back(*s1, *candidates.front(), offset);
        }
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        if (pairs.empty()) return std::nullopt;
        return pairs.front();
    }

    vv::Engine engine;
    vv::InputSystem input;
    Drag drag;
    SnapPiece* held = nullptr;

private:
    SnapPiece& piece(const std::string& name, vv::Vector3 at) {
        vv::GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<SnapPiece>();
    }
    void socket(SnapPiece& p, vv::Vector3 out) {
        SnapSocket& s = p.CreateSocket();
        s.transform().setLocalPosition(out);
        s.transform().setLocalRotation(vv::Quaternion::lookRotation(out, out.y == 0 ? vv::Vector3::up() : vv::Vector3::forward()));
        s.sharedJoint = joint;
    }
    std::shared_ptr<velvane::snapping::SnapJoint> joint = std::make_shared<velvane::snapping::UniversalJoint>();
};

void DragUpdate1000(benchmark::State& state) {
    DragScene scene;
    scene.drag.UpdateDrag();
    // Both searches must agree on the pair before their times are compared.
    const auto reference = scene.literal();
    if (!reference || !scene.drag._pairToSnap || scene.drag._pairToSnap->s2.get() != reference->s2.get()) {
        state.SkipWithError("the drag and the literal search disagree");
        return;
    }
    for (auto _ : state) scene.drag.UpdateDrag();
}

void DragSearchLiteral1000(benchmark::State& state) {
    DragScene scene;
    scene.drag.UpdateDrag();
    for (auto _ : state) benchmark::DoNotOptimize(scene.literal());
}

// 200 modules of the built-in roads, in their order.
std::vector<std::string> twoHundred() {
    std::vector<std::string> names;
    for (int n = 1; names.size() < 200; n = n % velvane::content::track::kRoadCount + 1)
        for (const std::string& name : velvane::content::track::roadRecipe(n))
            if (names.size() < 200) names.push_back(name);
    return names;
}

void Chain200(benchmark::State& state) {
    vv::Engine engine;
    velvane::content::track::registerModuleTemplates(engine);
    const std::vector<std::string> names = twoHundred();
    for (auto _ : state) benchmark::DoNotOptimize(velvane::content::track::assembleChain(engine, names));
}

void BuildRoad200(benchmark::State& state) {
    vv::Engine engine;
    velvane::content::track::registerModuleTemplates(engine);
    const auto level = velvane::content::track::assembleChain(engine, twoHundred());
    for (auto _ : state) {
        vv::GameObject& road = velvane::content::track::buildRoad(engine, engine.activeScene(), level, "[Level]");
        state.PauseTiming();
        engine.destroyImmediate(road);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(DragUpdate1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragSearchLiteral1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Chain200)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRoad200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
