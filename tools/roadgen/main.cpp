// velvane_roadgen: writes the built-in roads' level files, and draws pictures of a road.
//   velvane_roadgen [--out FOLDER]          level1.json … level10.json into FOLDER
//                                           (default: the assets' levels folder)
//   velvane_roadgen --preview N FOLDER      side views of road N, one per 40 m, as PNGs
//   velvane_roadgen --kit                   each module's exit: metres along, height, pitch
// The level files are committed: run it after changing a module or a recipe.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "builder/levelfile/LevelFile.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"

namespace fs = std::filesystem;
using namespace velvane::content::track;
using velvane::common::CustomLevel;
namespace levelfile = velvane::builder::levelfile;

namespace {

// Stops at the first file that cannot be written; those written before it stay. The templates are
// registered once and serve all the roads.
int writeLevels(const fs::path& folder) {
    vv::Engine engine;
    registerModuleTemplates(engine);
    for (int n = 1; n <= kRoadCount; ++n) {
        const CustomLevel level = builtInLevel(engine, n);
        const fs::path file = folder / ("level" + std::to_string(n) + ".json");
        if (const auto written = levelfile::writeFile(file, level); !written) {
            std::cerr << "cannot write " << file << ": " << written.reason() << "\n";
            return 1;
        }
        std::cout << file.string() << ": " << level.AmountModules << " modules, " << level.Coins << " coins, "
                  << level.Length << " m\n";
    }
    return 0;
}

int listKit() {
    vv::Engine engine;
    for (const std::string& name : moduleNames()) {
        const vv::Transform& exit = moduleTemplate(engine, name)->find("Sockets")->child(1).transform();
        // Roads run towards negative x, so the distance along is -x. The same sign goes into the
        // pitch: a forward of (-0.8, 0.6, 0) gives atan2(0.6, 0.8), about 36.9 degrees uphill.
        const vv::Vector3 end = exit.position(), out = exit.forward();
        std::printf("%-16s %7.2f m along %7.2f m up %6.1f deg\n", name.c_str(), -end.x, end.y,
                    std::atan2(out.y, -out.x) * vv::mathf::kRad2Deg);
    }
    return 0;
}

// Draws the level file in the assets folder, not the recipe, so a changed recipe shows only after
// that file has been written again.
int preview(int road, const fs::path& folder) {
    // Both variables have to be settled before the device is created, as SDL picks its video
    // driver when it starts: offscreen, even if another was set, and with no X display to connect
    // to.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    vv::Engine engine;
    auto device = vv::GraphicsDevice::create(vv::GraphicsMode::Headless, 1280, 720);
    if (!device || !device->hasGl()) {
        std::cerr << "no OpenGL here\n";
        return 1;
    }
    // Declared after the engine and device they refer to, so they are destroyed before them.
    vv::RenderSystem render(engine, *device);
    vv::PhysicsWorld physics(engine);
    vv::GameObject& sun = engine.createObject("Sun");
    // The sun leans towards negative z, the way the camera looks, so it lights the side of the
    // road that is seen.
    sun.transform().setRotation(vv::Quaternion::lookRotation({0.4f, -0.8f, -0.45f}));
    auto& light = sun.addComponent<vv::Light>();
    light.intensity = 1.1f;
    light.shadows = vv::LightShadows::Soft;
    vv::GameObject& eye = engine.createObject("Camera");
    eye.setTag("MainCamera");
    auto& camera = eye.addComponent<vv::Camera>();
    camera.clearFlags = vv::CameraClear::SolidColor;
    camera.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    camera.fieldOfView = 40;

    registerModuleTemplates(engine);
    const auto read = levelfile::readFile(levelFile(road));
    if (!read) {
        std::cerr << levelFile(road) << ": " << read.reason() << "\n";
        return 1;
    }
    vv::GameObject& built = buildRoad(engine, engine.activeScene(), *read, "[Level" + std::to_string(road) + "]");
    fs::create_directories(folder);
    // The extra 30 m carry the pictures past the road's end: a length of 100 gives an end of 130
    // and shots at 0, 40, 80 and 120.
    const float end = read->Length + 30;
    int shot = 0;
    for (float x = 0; x < end; x += 40, ++shot) {
        // The height of the road under the middle of the view, from the nearest module.
        float y = 0, best = 1e9f;
        for (vv::GameObject* m : built.children()) {
            const vv::Vector3 p = m->transform().position();
            // The view's middle is at -x - 20, so the sum is the distance from it: for x = 40 a
            // module at -55 is 5 m away. Without modules the height stays 0.
            if (std::abs(p.x + x + 20) < best) best = std::abs(p.x + x + 20), y = p.y;
        }
        // From 9 m up and 30 m to the side, the slope of 0.25 drops 7.5 m, so the view's middle
        // passes 1.5 m above the road's height.
        eye.transform().setPosition({-x - 20, y + 9, 30});
        eye.transform().setRotation(vv::Quaternion::lookRotation({0, -0.25f, -1}));
        // Frames have to run after the camera moves, or the capture would show the view before.
        engine.runFrames(2);
        const fs::path file = folder / ("road" + std::to_string(road) + "_" + std::to_string(shot) + ".png");
        // Gives up at the first failed picture; the earlier ones stay in the folder.
        if (!vv::ScreenCapture::captureToFile(file.string()).ok()) return 1;
        std::cout << file.string() << "\n";
    }
    return 0;
}

} // namespace

// Each form needs its exact number of arguments, so --preview without a folder falls through to
// the usage text and exit code 2.
int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--preview" && argc == 4) return preview(std::atoi(argv[2]), argv[3]);
    if (first == "--out" && argc == 3) return writeLevels(argv[2]);
    if (first == "--kit" && argc == 2) return listKit();
    // Without arguments the files go where levelFile() looks for them, which is also where
    // preview() reads.
    if (argc == 1) return writeLevels(levelFile(1).parent_path());
    std::cerr << "usage: velvane_roadgen [--out FOLDER] | --preview N FOLDER | --kit\n";
    return 2;
}
