// The builder's files and its whole save and load, against a baseline in the same run: parsing
// the text of a 200-module level with nlohmann::json. Printed: the file round trip (toJson,
// writeFile, readFile, fromJson; goal at most 3 times the parse), the builder's whole save of
// that level (re-homing, record, text, atomic write; the picture apart) and its whole load (the
// file read and 200 additions by snapping), each in milliseconds (goal at most 5 on one core),
// and a bare stb JPEG encode of the 1280 x 240 slot picture beside them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "builder/BuilderManager.h"
#include "builder/LoadJsonLevel.h"
#include "builder/levelfile/LevelFile.h"
#include "content/scenes/BuilderScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Folders.h"
#include "sharing/PreviewCustomLevels.h"

namespace {

namespace levelfile = velvane::builder::levelfile;
using velvane::builder::BuilderManager;

constexpr int kModules = 200;
const char* const kKinds[] = {"straight", "rampUp", "bump", "rampDown", "flatShort"};

// The builder scene with a 200-module level, its data folder in the temporary folder.
class Builder {
public:
    Builder() : m_folder(std::filesystem::temp_directory_path() / ("velvane-bench-builder-" + std::to_string(::getpid()))) {
        vv::log::setEchoToStdout(false);
        vv::Folders::setPersistentDataPath(m_folder);
        m_engine.registerScene("Builder", velvane::content::buildBuilderScene);
        m_engine.loadSceneNow("Builder");
        m_engine.runFrames(2, 1.0 / 60);
        // The picture has its own figure: the save is measured without the preview maker.
        m_engine.find("SendMail")->getComponent<velvane::sharing::PreviewCustomLevels>()->setEnabled(false);
        BuilderManager& b = bm();
        for (int i = 0; i < kModules; ++i) {
            b.ChangeCurObject(b.GetIndxByName(kKinds[i % 5]));
            b.AddCurObject();
        }
        b.SaveLevelToJson(1);
    }
    ~Builder() {
        m_engine.shutdown();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    BuilderManager& bm() const { return *m_engine.find("BuilderCamera")->getComponent<BuilderManager>(); }
    velvane::builder::LoadJsonLevel& loader() const {
        return *m_engine.find("LoadJsonLevel")->getComponent<velvane::builder::LoadJsonLevel>();
    }
    std::filesystem::path slot() const { return levelfile::slotFile(m_folder, 1); }
    int modules() const { return bm().moduleCount(); }

private:
    std::filesystem::path m_folder;
    vv::Engine m_engine;
    vv::PhysicsWorld m_physics{m_engine};
    vv::InputSystem m_input{m_engine};
};

Builder& builder() {
    static Builder b;
    return b;
}

std::string levelText() { return levelfile::toJson(*levelfile::readFile(builder().slot())); }

void ParseLevelText(benchmark::State& state) {
    const std::string text = levelText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParseLevelText)->Unit(benchmark::kMicrosecond);

void FileRoundTrip(benchmark::State& state) {
    const velvane::common::CustomLevel level = *levelfile::readFile(builder().slot());
    const auto path = builder().slot().parent_path() / "MyLevel_9.json";
    for (auto _ : state) {
        benchmark::DoNotOptimize(levelfile::toJson(level));
        if (!levelfile::writeFile(path, level)) state.SkipWithError("write failed");
        const auto back = levelfile::readFile(path);
        if (!back || back->AmountModules != kModules) state.SkipWithError("read failed");
    }
}
BENCHMARK(FileRoundTrip)->Unit(benchmark::kMicrosecond);

// The round trip's parts: writing the text, and reading it back into a record.
void ToJson(benchmark::State& state) {
    const velvane::common::CustomLevel level = *levelfile::readFile(builder().slot());
    for (auto _ : state) benchmark::DoNotOptimize(levelfile::toJson(level));
}
BENCHMARK(ToJson)->Unit(benchmark::kMicrosecond);

void FromJson(benchmark::State& state) {
    const std::string text = levelText();
    for (auto _ : state) benchmark::DoNotOptimize(levelfile::fromJson(text));
}
BENCHMARK(FromJson)->Unit(benchmark::kMicrosecond);

void WholeSave(benchmark::State& state) {
    for (auto _ : state) builder().bm().SaveLevelToJson(2);
    if (!levelfile::readFile(levelfile::slotFile(builder().slot().parent_path().parent_path(), 2)))
        state.SkipWithError("nothing saved");
}
BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond);

void WholeLoad(benchmark::State& state) {
    for (auto _ : state) builder().loader().LoadLevel(1);
    if (builder().modules() != kModules) state.SkipWithError("the level did not load whole");
}
BENCHMARK(WholeLoad)->Unit(benchmark::kMillisecond);

void BareJpegEncode(benchmark::State& state) {
    const auto picture = vv::Texture2D::create(1280, 240, vv::Color(0.4f, 0.7f, 0.3f, 1));
    for (int x = 0; x < 1280; ++x) picture->setPixel(x, 120 + (x % 40) - 20, {120, 80, 40, 255});
    for (auto _ : state) benchmark::DoNotOptimize(vv::ImageCodec::encodeJpeg(*picture, 75));
}
BENCHMARK(BareJpegEncode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
