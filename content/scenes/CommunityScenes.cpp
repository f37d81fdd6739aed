/*
 * Builds the community's level list and the maintainers' shelf, and offers the button that leads
 * to the list. The list scene lays out the screen and hands CutomLevelsMenu a hidden row to clone,
 * along with the content object, the progress display and the message line to work on. The shelf
 * scene gives LoadCustomLevels the kit's templates and steps through the levels it has gathered.
 * Neither builder loads a level itself: they pass on addresses from sharing and leave the rest to
 * those components.
 */
#include "content/scenes/CommunityScenes.h"

#include "content/scenes/BuilderScene.h"
#include "content/scenes/UiParts.h"
#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "ride/SceneTransition.h"
#include "ride/levelSelected.h"
#include "sharing/CutomLevelsMenu.h"
#include "sharing/LoadCustomLevels.h"
#include "sharing/OnClickEvent.h"
#include "sharing/PoolAddresses.h"

namespace velvane::content {
namespace {

using vv::Color;
using vv::GameObject;

// Adds the SceneTransition to the button's own object, so a button needs no separate helper object
// in the scene.
void goesTo(vv::Button& button, const char* scene) {
    auto& transition = button.gameObject().addComponent<ride::SceneTransition>();
    transition.scene = scene;
    button.onClick.bind(transition, &ride::SceneTransition::PerformTransition);
}

// One level's button as the menu clones it: Play, the author, the length, the date, the picture
// and the difficulty mark.
GameObject& levelTemplate(GameObject& content) {
    GameObject& row = scenes::parts::panel(content, "Level0", {{1000, 188}, {0, -6}, {0.5f, 1}});
    vv::Button& play = scenes::parts::localButton(row, "Play", "community.play", {{160, 64}, {-100, 0}, {1, 0.5f}},
                                                  scenes::parts::kGo);
    // The click handler sits on the Play button, inside the row, so a clone of the row carries its
    // own.
    auto& click = play.gameObject().addComponent<sharing::OnClickEvent>();
    play.onClick.bind(click, &sharing::OnClickEvent::LoadLevel);
    scenes::parts::text(row, "Author", "", {{300, 40}, {400, -40}, {0, 1}}, 28, vv::TextAnchor::MiddleLeft);
    scenes::parts::text(row, "Length", "", {{300, 36}, {400, -94}, {0, 1}}, 24, vv::TextAnchor::MiddleLeft,
                        scenes::parts::kGold);
    scenes::parts::text(row, "Date", "", {{300, 36}, {400, -144}, {0, 1}}, 22, vv::TextAnchor::MiddleLeft,
                        scenes::parts::kHint);
    vv::Image& picture = vv::ui::makeImage(row, "Picture", Color::black(), {{352, 166}, {20, 0}, {0, 0.5f}});
    // The picture is only for show and must not catch the pointer.
    picture.raycastTarget = false;
    // Added after "Picture", so the five children before it keep their positions. It starts
    // hidden, unlike the other texts, which are merely empty.
    scenes::parts::text(row, "Difficulty", "", {{300, 36}, {-300, -144}, {1, 1}}, 22, vv::TextAnchor::MiddleRight,
                        scenes::parts::kGold)
        .gameObject()
        .setActive(false);
    row.setActive(false); // shown once the first level fills it
    return row;
}

// There is no world in the list scene, so the camera just clears to a plain colour behind the
// canvas.
void camera(vv::Scene& scene) {
    auto& cam = scene.createObject("Camera").addComponent<vv::Camera>();
    cam.clearFlags = vv::CameraClear::SolidColor;
    cam.backgroundColor = Color::fromBytes(28, 42, 70);
}

} // namespace

void buildCommunityLevelsScene(vv::Scene& scene) {
    // The community ride takes the chosen record from this carrier, so it has to exist in the
    // scene where the choice is made.
    GameObject& carrier = scene.createObject("levelSelected");
    carrier.setTag("lvl");
    carrier.addComponent<ride::levelSelected>();
    camera(scene);

    GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    scenes::parts::localText(canvas, "Title", "community.title", {{700, 60}, {0, -34}, {0.5f, 1}}, 38);
    goesTo(scenes::parts::localButton(canvas, "Back", "community.back", {{170, 52}, {110, -34}, {0, 1}},
                                      scenes::parts::kButton),
           "Levels");
    vv::Slider& progress = vv::ui::makeSlider(canvas, "Progress", 0, 1, 0, {{240, 20}, {-150, -30}, {1, 1}});
    // The slider serves as a progress bar, so the player must not be able to drag it.
    progress.setInteractable(false);
    vv::Text& progressText = scenes::parts::text(progress.gameObject(), "Text", "0 / 0", {{200, 30}, {0, -26}}, 20);
    vv::ScrollRect& list = vv::ui::makeScrollView(canvas, "Levels", {1040, 0}, {{1040, 600}, {0, -40}});
    // After the list, so that it draws over the list's background.
    vv::Text& message = scenes::parts::text(canvas, "Message", "", {{900, 50}, {0, 0}}, 28);
    message.gameObject().setActive(false);
    GameObject& content = list.content->gameObject();
    GameObject& first = levelTemplate(content);

    auto& menu = scene.createObject("Menu").addComponent<sharing::CutomLevelsMenu>();
    menu.URL_GetLevelsName = sharing::listUrl();
    menu.URL_Levels = sharing::levelsUrl();
    menu.URL_Previews = sharing::previewsUrl();
    // The menu clones this row into the same content object that already holds it.
    menu.LevelUITemplate = first;
    menu.parentContent = content;
    menu.progress = progress;
    menu.progressText = progressText;
    menu.message = message;
}

void buildCommunityShelfScene(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    // Must come before placeableModules below, which hands out the registered templates.
    track::registerModuleTemplates(engine);
    GameObject& cam = scene.createObject("Camera");
    // Stands at z = 90 and, with a yaw of 180, looks back along negative z at the shelf.
    cam.transform().setPositionAndRotation({-60, 10, 90}, vv::Quaternion::euler(5, 180, 0));
    cam.addComponent<vv::Camera>().farClipPlane = 1500;
    GameObject& shelf = scene.createObject("Shelf");
    auto& loader = shelf.addComponent<sharing::LoadCustomLevels>();
    // The loader sits on the shelf and also uses it as the parent of its levels.
    loader.Level_tr = shelf;
    loader.URL_GetLevelsName = sharing::listUrl();
    loader.URL_Levels = sharing::keyedUrl();
    loader.modules = placeableModules(engine);

    GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    vv::Text& shown = scenes::parts::text(canvas, "Shown", "", {{700, 40}, {0, -30}, {0.5f, 1}}, 26);
    vv::Button& next = scenes::parts::button(canvas, "Next", ">", {{90, 60}, {-70, 50}, {1, 0}}, scenes::parts::kGo);
    // One hidden level at a time: Next shows the following one.
    next.onClick.addListener([ref = vv::Ref<sharing::LoadCustomLevels>(loader), text = vv::Ref<vv::Text>(shown),
                              at = std::make_shared<int>(-1)] {
        // Until the loader has gathered a level there is nothing to show; returning here also
        // keeps the modulo below from dividing by zero.
        if (!ref || ref->Levels.empty()) return;
        // The index starts at -1, so the first press has nothing to hide.
        if (*at >= 0 && ref->Levels[static_cast<size_t>(*at)]) ref->Levels[static_cast<size_t>(*at)]->setActive(false);
        *at = (*at + 1) % static_cast<int>(ref->Levels.size());
        // With three levels the presses give 0, 1, 2 and then 0 again. An empty reference shows
        // nothing, but the index has moved on, so the next press gets past it.
        if (vv::GameObject* level = ref->Levels[static_cast<size_t>(*at)].get()) {
            level->setActive(true);
            if (text) text->text = level->name();
        }
    });
    goesTo(scenes::parts::localButton(canvas, "Back", "community.back", {{170, 52}, {110, -34}, {0, 1}},
                                      scenes::parts::kButton),
           "Levels");
}

// Takes the target from kCommunityLevelsScene, the constant the community ride's Menu also uses,
// so the ways into the list can't drift apart.
void addCommunityButton(GameObject& canvas, float x, float y, float width) {
    goesTo(scenes::parts::localButton(canvas, "Community", "community.open", {{width, 52}, {x, y}, {0, 1}},
                                      scenes::parts::kGo),
           kCommunityLevelsScene);
}

} // namespace velvane::content
