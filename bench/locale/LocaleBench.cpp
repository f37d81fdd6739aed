// Relabelling the whole level menu in the other language (the service's change event, each
// shown label looking its id up and putting its values in), against writing the same texts
// into the same labels directly, as a game component does through its Ref fields. The ratio is what following the language live costs over the
// writes it ends in. Both alternate between English and Russian, so every write changes text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/LevelsScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/InputSystem.h"
#include "platform/services/LocalizedText.h"
#include "platform/services/Localization.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace {

struct Menu {
    std::unique_ptr<vv::SettingsStore> store = vv::SettingsStore::inMemory();
    vv::Engine engine;
    vv::InputSystem input{engine};
    std::vector<vv::LocalizedText*> shown; // the labels that follow a change at once
    std::vector<std::string> texts[2];     // their English and Russian texts

    Menu() {
        vv::Prefs::install(store.get(), nullptr);
        vv::Prefs::setInt("InfoViewedNew", 1);
        vv::Prefs::setInt("cur_level", 6);
        vv::Localization::setLanguage("English");
        engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene); });
        engine.loadSceneNow("Levels");
        engine.runFrames(30);
        for (vv::LocalizedText* label : engine.findObjectsOfType<vv::LocalizedText>()) shown.push_back(label);
        for (int language = 0; language < 2; ++language) {
            vv::Localization::setLanguage(language == 0 ? "English" : "Russian");
            for (vv::LocalizedText* label : shown) texts[language].push_back(vv::Localization::text(label->id, label->values));
        }
        vv::Localization::setLanguage("English");
    }
    ~Menu() {
        engine.shutdown();
        vv::Prefs::install(nullptr, nullptr);
    }
};

void RelabelMenuInTheOtherLanguage(benchmark::State& state) {
    Menu menu;
    bool russian = false;
    for (auto _ : state) {
        russian = !russian;
        vv::Localization::setLanguage(russian ? "Russian" : "English");
    }
    state.counters["labels"] = static_cast<double>(menu.shown.size());
}

void WriteTheSameTexts(benchmark::State& state) {
    Menu menu;
    std::vector<vv::Ref<vv::Text>> labels;
    for (vv::LocalizedText* label : menu.shown) labels.emplace_back(label->gameObject().getComponent<vv::Text>());
    int language = 0;
    for (auto _ : state) {
        language = 1 - language;
        const std::vector<std::string>& texts = menu.texts[language];
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = texts[i];
        benchmark::ClobberMemory();
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}

BENCHMARK(WriteTheSameTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelabelMenuInTheOtherLanguage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
