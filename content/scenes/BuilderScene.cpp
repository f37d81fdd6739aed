/*
 * Assembles the level builder: the level parent with its two fixed pieces, the catalogue of
 * draggable copies, the ride, the builder camera and canvas, then the components that save, load,
 * check, share and test-ride a level. buildBuilderScene creates the objects, joins them by
 * assigning fields, and connects the buttons at the end, once their targets exist. BuilderManager,
 * on the builder camera, is the hub that the other components are given a reference to. The
 * catalogue, the palette, AllModules and allIcons keep one order, so an index means the same
 * module in all four. Listeners written as lambdas hold vv::Ref handles and test them before use.
 */
#include "content/scenes/BuilderScene.h"

#include <filesystem>
#include <string>
#include <vector>

#include "builder/BuilderManager.h"
#include "builder/CameraMove.h"
#include "builder/GetPreviewImageForSaveLoad.h"
#include "builder/LoadJsonLevel.h"
#include "builder/ModuleNames.h"
#include "builder/RideCheckRunner.h"
#include "builder/ShareReport.h"
#include "builder/SmallComponents.h"
#include "builder/TestRideMode.h"
#include "common/Profile.h"
#include "content/Assets.h"
#include "content/scenes/BuilderCanvas.h"
#include "content/scenes/CommunityScenes.h"
#include "content/scenes/ModuleIcons.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/RideScene.h"
#include "content/scenes/SceneBackdrops.h"
#include "content/scenes/UiParts.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/CameraFollow.h"
#include "ride/DravoController.h"
#include "ride/SceneTransition.h"
#include "ride/UI_controller.h"
#include "sharing/PreviewCustomLevels.h"
#include "sharing/SendEmailJson.h"
#include "snapping/InGameSnappable.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapSocket.h"

namespace velvane::content {
namespace {

using builder::BuilderManager;
using vv::GameObject;
using vv::Vector3;

// Scene values of the builder.
struct BuilderValues {
    int maxCoins = 10, maxPower = 10;
    // A shared level has more than 10 and fewer than 200 modules.
    int minModulesCount = 10, maxModulesCount = 200;
    float smooth = 1.2f;
    // Behind the last free socket and above it: the chain comes in from the left, the road
    // sits below the middle of the screen, clear of the counters.
    Vector3 targetOffset{4, 6, 26}; // z: the camera's distance
    // From 6 up and 26 away the centre ray drops 26 * tan(7°), about 3.2, on its way to the
    // target, so it passes some 2.8 above it and the road shows below the middle.
    float cameraPitch = 7;          // degrees down
    Vector3 previewCamera{0, 4, 70}; // beside the middle of the level, the road across its middle third
};

} // namespace

// Builds a road from a default CustomLevel, so the level holds just the start pieces, and links
// them through their sockets. The builder and the community ride both start from this, which is
// what makes poses saved in one fit the other. It relies on child order: children 0 and 1 of the
// level are the two pieces, and under "Sockets" child 0 is the entry and child 1 the exit.
GameObject& builderLevelParent(vv::Scene& scene) {
    GameObject& level = track::buildRoad(scene.engine(), scene, common::CustomLevel(), "Level");
    level.addComponent<snapping::SnapGroup>();
    auto* exit = level.child(0).find("Sockets")->child(1).getComponent<snapping::SnapSocket>();
    auto* entry = level.child(1).find("Sockets")->child(0).getComponent<snapping::SnapSocket>();
    // The pieces already stand in their places, so the link is made without moving either. If one
    // of the socket components is absent, they stay unlinked.
    if (exit && entry) entry->ConnectWithoutMoving(*exit, true);
    return level;
}

// Returns references to the kit's templates themselves, not copies. The loop and the filter are
// the same as in catalogue(), so both lists have the same order; change one and the other must
// follow. The scene builders register the templates before they call this.
std::vector<vv::Ref<GameObject>> placeableModules(vv::Engine& engine) {
    std::vector<vv::Ref<GameObject>> modules;
    for (const std::string& name : track::moduleNames())
        if (!builder::isFixedPiece(name)) modules.emplace_back(track::moduleTemplate(engine, name));
    return modules;
}

namespace {

// The kit without its fixed pieces, in kit order, as draggable copies the builder clones.
std::vector<GameObject*> catalogue(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    GameObject& holder = scene.createObject("Catalogue");
    // Switched off before the copies are made, so they are created under an inactive parent and
    // stay out of the visible level.
    holder.setActive(false);
    std::vector<GameObject*> entries;
    for (const std::string& name : track::moduleNames()) {
        if (builder::isFixedPiece(name)) continue;
        // The template is dereferenced unchecked, so each name in the kit needs a registered
        // template by now.
        GameObject& copy = engine.instantiate(*track::moduleTemplate(engine, name), &holder);
        // buildBuilderScene reads the name back from the copy for the palette entry, so it has to
        // be exactly the kit's name.
        copy.setName(name);
        // A module dragged out of the chain leaves the others where they are.
        track::makeDraggable(copy, true);
        entries.push_back(&copy);
    }
    return entries;
}

// Places the camera at lookAt plus the offset: a piece at (0, 0, 0) puts it at (4, 6, 26). The yaw
// of 180 makes it face back along negative z, which is why the offset's z is positive.
GameObject& builderCamera(vv::Scene& scene, const BuilderValues& v, Vector3 lookAt) {
    GameObject& o = scene.createObject("BuilderCamera");
    o.setTag("MainCamera");
    o.transform().setPositionAndRotation(lookAt + v.targetOffset, vv::Quaternion::euler(v.cameraPitch, 180, 0));
    auto& cam = o.addComponent<vv::Camera>();
    cam.fieldOfView = 50;
    cam.farClipPlane = 1500;
    return o;
}

GameObject& previewCamera(vv::Scene& scene, const BuilderValues& v) {
    GameObject& o = scene.createObject("PreviewCamera");
    // From 4 up and 70 away, a pitch of 3 degrees drops the centre ray by about 3.7, so it crosses
    // z = 0 just above the height of the road's origin.
    o.transform().setPositionAndRotation(v.previewCamera, vv::Quaternion::euler(3, 180, 0));
    auto& cam = o.addComponent<vv::Camera>();
    cam.fieldOfView = 40;
    cam.farClipPlane = 1500;
    cam.depth = 1;
    // Stays off while building; PreviewCustomLevels gets it together with the main camera and the
    // canvas.
    o.setActive(false);
    return o;
}

// Connects the builder's buttons. A method without arguments is bound directly; where an argument
// or a second object is needed, a lambda captures a Ref by value, because the locals here are gone
// when the button is pressed.
void wireCanvas(scenes::BuilderCanvas& ui, BuilderManager& bm, builder::builderUI& pages, builder::LoadJsonLevel& loader,
                builder::TestRideMode& mode, builder::ShareReport& share, builder::RideCheckRunner& check,
                sharing::SendEmailJson& upload) {
    // The button's position is the module's index in AllModules, so the palette must be in
    // catalogue order.
    for (size_t i = 0; i < ui.palette.size(); ++i)
        ui.palette[i]->onClick.addListener([ref = vv::Ref<BuilderManager>(bm), i] {
            if (ref) ref->ChangeCurObject(static_cast<int>(i));
        });
    ui.prevPage->onClick.addListener([ref = vv::Ref<builder::builderUI>(pages)] {
        if (ref) ref->FlipPage(false);
    });
    ui.nextPage->onClick.addListener([ref = vv::Ref<builder::builderUI>(pages)] {
        if (ref) ref->FlipPage(true);
    });
    ui.add->onClick.bind(bm, &BuilderManager::AddCurObject);
    ui.undo->onClick.bind(bm, &BuilderManager::ButtonUndo);
    ui.snap->onClick.bind(bm, &BuilderManager::SnapButton);
    ui.selectLast->onClick.bind(bm, &BuilderManager::SelectLastObject);
    ui.move->onClick.bind(bm, &BuilderManager::AttachSelectedObjectToCamera);
    // The slider's new value is ignored here, since the manager holds the slider itself as
    // CameraDistance.
    ui.cameraDistance->onValueChanged.addListener([ref = vv::Ref<BuilderManager>(bm)](float) {
        if (ref) ref->CameraSlider();
    });
    const vv::Ref<BuilderManager> ref(bm);
    const vv::Ref<vv::Text> powerLevel(ui.powerLevel), stabilizerLevel(ui.stabilizerLevel);
    // Shared by the four level buttons. Both labels are read back from the profile after the
    // change instead of being counted up here, so they show the stored levels even if a request
    // changes nothing.
    const auto level = [ref, powerLevel, stabilizerLevel](bool power, bool up) {
        if (!ref) return;
        power ? ref->ChangePower(up) : ref->ChangeStabilizer(up);
        if (powerLevel) powerLevel->text = std::to_string(common::Profile::powerD());
        if (stabilizerLevel) stabilizerLevel->text = std::to_string(common::Profile::stabilizerD());
    };
    // The first flag picks power or stabilizer, the second up or down.
    ui.powerUp->onClick.addListener([level] { level(true, true); });
    ui.powerDown->onClick.addListener([level] { level(true, false); });
    ui.stabilizerUp->onClick.addListener([level] { level(false, true); });
    ui.stabilizerDown->onClick.addListener([level] { level(false, false); });
    ui.testRide->onClick.bind(mode, &builder::TestRideMode::TestRide);
    const vv::Ref<GameObject> slots(ui.slots), sharePanel(ui.sharePanel);
    ui.saveLoad->onClick.addListener([slots] {
        if (slots) slots->setActive(true);
    });
    // One press both opens the slots and starts a ride check, so the result can be read beside
    // them.
    ui.saveLoad->onClick.bind(check, &builder::RideCheckRunner::Check);
    ui.share->onClick.bind(check, &builder::RideCheckRunner::Check);
    ui.closeSlots->onClick.addListener([slots] {
        if (slots) slots->setActive(false);
    });
    // Slots count from 1 while the button lists count from 0: save[0] and load[0] both mean slot
    // 1. The load list is indexed by the save list's size and must be at least as long.
    for (size_t k = 0; k < ui.save.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        ui.save[k]->onClick.addListener([ref, slot] {
            if (ref) ref->SaveLevelToJson(slot);
        });
        ui.load[k]->onClick.addListener([l = vv::Ref<builder::LoadJsonLevel>(loader), slot] {
            if (l) l->LoadLevel(slot);
        });
    }
    // The second binding on this button; the check was bound to it first, above.
    ui.share->onClick.bind(upload, &sharing::SendEmailJson::sendEmail);
    ui.sharePanel->find("Close")->getComponent<vv::Button>()->onClick.bind(share, &builder::ShareReport::Hide);
    ui.askSave->onClick.bind(bm, &BuilderManager::AskSaveButton);
    ui.menu->onClick.addListener([l = vv::Ref<builder::LoadJsonLevel>(loader)] {
        if (l) l->LoadScene("Levels");
    });
}

// Retry rides again, Menu goes back to building, in the ride's popups.
void wireRidePopups(const scenes::RideScene& ride, builder::TestRideMode& mode) {
    // A test ride has just the level being built, so the button for the next level rides it again
    // too.
    for (vv::Button* retry : {ride.hud.retryWin, ride.hud.retryLoose, ride.hud.nextLevel})
        retry->onClick.bind(mode, &builder::TestRideMode::Retry);
    for (vv::Button* menu : {ride.hud.menuWin, ride.hud.menuLoose, ride.hud.menuPause})
        menu->onClick.bind(mode, &builder::TestRideMode::Building);
    // This button is pressed while the ride is paused, so besides going back to building it has to
    // close the pause popup and tell the ride's controller that the pause is over.
    ride.hud.menuPause->onClick.addListener([hud = vv::Ref<ride::UI_controller>(ride.hudController),
                                             paused = vv::Ref<vv::Popup>(ride.hud.paused)] {
        if (paused) paused->close();
        if (hud) hud->ButtonPause(false);
    });
    mode.popups = {&ride.hud.win->gameObject(), &ride.hud.loose->gameObject()};
}

} // namespace

// The order matters: templates before anything cloned from them, the level before the ride built
// around it, the manager before the components that refer to it, and the wiring after all of them.
void buildBuilderScene(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    const BuilderValues values;
    track::registerModuleTemplates(engine);
    GameObject& level = builderLevelParent(scene);
    const std::vector<GameObject*> modules = catalogue(scene);

    scenes::RideSceneOptions options;
    options.sceneName = "Builder";
    options.soundsFolder = assetPath("sounds");
    options.builderTestRide = true;
    const scenes::RideScene ride = scenes::buildRideScene(scene, {&level}, options);

    // Child 1 is the second fixed piece, the end of the chain in a fresh level. The camera starts
    // there, and the same piece is the manager's first selection below.
    GameObject& camera = builderCamera(scene, values, level.child(1).transform().position());
    auto& bm = camera.addComponent<BuilderManager>();
    auto& pan = camera.addComponent<builder::CameraMove>();
    // Asked whenever the camera wants to pan: not over the UI, and not while a piece is being
    // dragged, or one gesture would move both the piece and the view. The pieces are looked up on
    // each call, so ones added later count too.
    pan.mayPan = [] {
        if (vv::Input::isPointerOverUI()) return false;
        for (const snapping::InGameSnappable* s : vv::Engine::current().findObjectsOfType<snapping::InGameSnappable>())
            if (s->dragging) return false;
        return true;
    };

    std::vector<scenes::PaletteEntry> entries;
    for (GameObject* m : modules) entries.push_back({m->name(), scenes::moduleIcon(*m)});
    // The canvas gets the same distance the camera was placed with, 26, so that the two start out
    // in agreement.
    scenes::BuilderCanvas ui = scenes::buildBuilderCanvas(scene, entries, values.targetOffset.z);

    bm.SelObj = &level.child(1);
    bm.mConnectedSocket = vv::Material::create(vv::Color::fromBytes(230, 60, 60), vv::MaterialShader::Unlit);
    bm.mFreeSocket = vv::Material::create(vv::Color::fromBytes(60, 220, 90), vv::MaterialShader::Unlit);
    bm.target_Offset = values.targetOffset;
    bm.smooth = values.smooth;
    bm.curObjIcon = ui.current;
    // Module and icon are added in the same step, so index i finds the matching pair.
    for (size_t i = 0; i < modules.size(); ++i) {
        bm.AllModules.emplace_back(modules[i]);
        bm.allIcons.push_back(entries[i].icon);
    }
    // front() needs a catalogue that isn't empty: the kit must have at least one piece that isn't
    // fixed.
    bm.CurObject = modules.front();
    bm.Parent = level;
    bm.maxCoins = values.maxCoins;
    bm.maxPower = values.maxPower;
    bm.minModulesCount = values.minModulesCount;
    bm.maxModulesCount = values.maxModulesCount;
    bm.MoveButton = ui.move;
    bm.CameraDistance = ui.cameraDistance;
    bm.distance = ui.distance;
    bm.FastCoinsText = ui.coins;
    bm.FastPowerText = ui.power;
    bm.liveModulesText = ui.modules;
    bm.Ben = ride.cart.ben;
    bm.Dravo = ride.cart.root;
    bm.GameCanvas = ride.hud.canvas;
    bm.panel = ui.slots;
    bm.bShare = ui.share;
    bm.bAskSave = ui.askSave;
    bm.tAskSave = ui.askSaveHint;

    auto& pages = ui.canvas->addComponent<builder::builderUI>();
    for (GameObject* page : ui.pages) pages.pages.emplace_back(page);

    GameObject& sendMail = scene.createObject("SendMail");
    bm.SendMail = sendMail;
    auto& preview = sendMail.addComponent<sharing::PreviewCustomLevels>();
    preview.cameraPreview = previewCamera(scene, values);
    preview.cameraMain = camera;
    preview.UI_canvas = ui.canvas;
    preview.BM = bm;
    auto& share = sendMail.addComponent<builder::ShareReport>();
    share.BM = bm;
    share.panel = ui.sharePanel;
    share.notfit = ui.sharePanel->find("notfit");
    share.ready = ui.sharePanel->find("ready");
    // The order of these names fixes the index of each requirement: 0 is Finish, 3 is Modules.
    // Each row must exist in the share panel with an Image of its own and a child "Text".
    const char* rows[] = {"Finish", "Coins", "Power", "Modules"};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* row = ui.sharePanel->find(rows[i]);
        share.requirementsImages[i] = row->getComponent<vv::Image>();
        share.requirementsTexts[i] = row->find("Text")->getComponent<vv::Text>();
    }

    auto& check = sendMail.addComponent<builder::RideCheckRunner>();
    check.bm = bm;
    // The result is written in two places, the builder's own line and the one in the share panel.
    check.texts = {ui.rideCheck, ui.sharePanel->find("RideCheck")->getComponent<vv::Text>()};
    // Only the game itself rides a level in a child: a test binary hosting the scene checks nothing.
    if (const std::string self = vv::ChildProcess::selfPath(); std::filesystem::path(self).filename() == "velvane")
        check.program = self;

    auto& upload = sendMail.addComponent<sharing::SendEmailJson>();
    upload.BM = bm;
    upload.report = share;
    upload.panel = ui.sharePanel;
    upload.wait = ui.sharePanel->find("wait");
    upload.done = ui.sharePanel->find("done");
    upload.error = ui.sharePanel->find("error");
    upload.notready = ui.sharePanel->find("notready");
    upload.notfit = ui.sharePanel->find("notfit");
    upload.spriteOK = scenes::icons::tick();
    upload.spriteNO = scenes::icons::cross();
    // Has to follow the loop that fills the share report's images, since a copy taken earlier
    // would be empty.
    upload.requirementsImages = share.requirementsImages;

    auto& loader = scene.createObject("LoadJsonLevel").addComponent<builder::LoadJsonLevel>();
    loader.Parent = level;
    loader.buildManager = bm;
    loader.panel = ui.slots;
    for (size_t k = 0; k < ui.pictures.size(); ++k) {
        auto& slot = ui.pictures[k]->addComponent<builder::GetPreviewImageForSaveLoad>();
        // Numbered from 1 like the slots of the save and load buttons, so each picture belongs to
        // the buttons with the same number.
        slot.index = static_cast<int>(k) + 1;
        slot.txt = ui.pictureTexts[k];
    }

    // Holds both sides of the switch between building and riding: the builder's canvas, camera and
    // panning on one, the ride's camera and cart on the other.
    auto& mode = scene.createObject("Modes").addComponent<builder::TestRideMode>();
    mode.bm = bm;
    mode.builderCanvas = ui.canvas;
    mode.builderCamera = camera.getComponent<vv::Camera>();
    mode.pan = pan;
    mode.rideCamera = &ride.camera->gameObject();
    mode.cart = ride.cart.controller;
    scenes::addBuilderBackdrop(scene, *camera.getComponent<vv::Camera>(), ride.camera->gameObject().getComponent<vv::Camera>());
    wireRidePopups(ride, mode);
    wireCanvas(ui, bm, pages, loader, mode, share, check, upload);
    addCommunityButton(*ui.canvas, 560, -40, 200);
    // Sharing starts switched off. The call comes last, when the manager already has its share
    // button and the rest of its fields.
    bm.allowShare(false);
}

// Puts the transition on the button's own object, so the two live and go together; the scene name
// must match the one "Builder" is registered under.
void addBuilderButton(GameObject& canvas) {
    vv::Button& b = scenes::parts::localButton(canvas, "Builder", "builder.open", {{200, 52}, {240, -24}, {0, 1}},
                                          scenes::parts::kGo);
    auto& transition = b.gameObject().addComponent<ride::SceneTransition>();
    transition.scene = "Builder";
    b.onClick.bind(transition, &ride::SceneTransition::PerformTransition);
}

} // namespace velvane::content
