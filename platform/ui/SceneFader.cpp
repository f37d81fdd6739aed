/*
 * Covers the screen with a coloured image, loads a scene behind it and uncovers it again.
 * loadScene builds the canvas and cover in the persistent scene and records the fader as running.
 * The fade coroutine then does the rest over several frames, and clears that record before
 * destroying its object.
 */
#include "platform/ui/SceneFader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vv {

namespace {
// The transition under way, per engine.
struct Running {
    Ref<SceneFader> fader;
};

Ref<SceneFader>& running(Engine& engine) { return engine.state<Running>().fader; }
} // namespace

bool SceneFader::isRunning() { return Engine::exists() && running(Engine::current()); }

bool SceneFader::loadScene(Engine& engine, std::string scene, float durationSeconds, Color color) {
    // One transition at a time: a second request is refused before anything is created.
    if (running(engine)) {
        log::warning("a scene transition is already running; ignored the one to " + scene);
        return false;
    }
    GameObject& object = engine.persistentScene().createObject("SceneFader");
    // Kept inactive until the fields are set, so that the fade starts with the requested scene,
    // duration and colour.
    object.setActive(false);
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    object.addComponent<RectTransform>();
    GameObject& cover = object.scene().createObject("Cover", &object);
    cover.addComponent<RectTransform>().stretch();
    Image& image = cover.addComponent<Image>();
    image.color = color;
    image.color.a = 0;
    SceneFader& fader = object.addComponent<SceneFader>();
    fader.scene = std::move(scene);
    fader.durationSeconds = durationSeconds;
    fader.color = color;
    running(engine) = &fader;
    object.setActive(true);
    return true;
}

void SceneFader::start() { startRoutine(fade()); }

void SceneFader::show(float alpha) {
    if (GameObject* cover = gameObject().find("Cover"))
        if (Image* image = cover->getComponent<Image>()) {
            image->color = color;
            image->color.a = color.a * mathf::clamp01(alpha);
        }
}

Routine SceneFader::fade() {
    // Each direction gets half: 1 second means 0.5 out and 0.5 in. A duration of zero or less
    // skips both loops, leaving full cover around the load.
    const double half = durationSeconds > 0 ? durationSeconds * 0.5 : 0.0;
    double elapsed = 0;
    while (elapsed < half) {
        show(static_cast<float>(elapsed / half));
        co_await nextFrame();
        elapsed += engine().time().unscaledDeltaTime;
    }
    show(1);
    engine().loadScene(scene);
    // The load happens at the end of this frame; the colour stays for the new scene's first frame.
    co_await nextFrame();
    // The time of the frame just awaited is not added, so the fade-in starts from full cover
    // however long that frame took.
    elapsed = 0;
    while (elapsed < half) {
        show(1 - static_cast<float>(elapsed / half));
        co_await nextFrame();
        elapsed += engine().time().unscaledDeltaTime;
    }
    show(0);
    // Cleared first so that a new transition can be accepted from here on.
    running(engine()) = nullptr;
    engine().destroy(gameObject());
}

} // namespace vv
