#pragma once
// The builder's screen: one canvas "BuilderCanvas" (1280x720 reference) holding
//   Coins, Power, Distance, Modules     the counters (coins and power-ups "n/10", track length,
//                                       modules placed)
//   Current                             the icon of the module to add next
//   Palette/Page<k>/<module>            the catalogue in pages of six; PrevPage, NextPage
//   Add Undo Snap SelectLast Move       the editing buttons (Move's child "frame_green" marks
//                                       the move mode); CameraDistance (slider)
//   PowerUp PowerDown PowerLevel        the test-ride levels
//   StabilizerUp StabilizerDown StabilizerLevel
//   TestRide SaveLoad bShare bAskSave AskSaveHint Menu
//   Slots/Slot<k>/Save|Load|Picture/Text (k = 1..3), Slots/RideCheck, Slots/Close
//   SharePanel/notfit|ready, SharePanel/<Finish|Coins|Power|Modules>/Text, SharePanel/Close
// The buttons are wired by the scene, which knows the builder.
#include <memory>
#include <string>
#include <vector>

namespace vv {
class Button;
class GameObject;
class Image;
class Scene;
class Slider;
class Sprite;
class Text;
} // namespace vv

namespace velvane::content::scenes {

struct BuilderCanvas {
    vv::GameObject* canvas = nullptr;
    vv::Text *coins = nullptr, *power = nullptr, *distance = nullptr, *modules = nullptr;
    vv::Text *powerLevel = nullptr, *stabilizerLevel = nullptr;
    vv::Image* current = nullptr;
    std::vector<vv::GameObject*> pages;
    std::vector<vv::Button*> palette; // in catalogue order
    vv::Button *prevPage = nullptr, *nextPage = nullptr;
    vv::Button *add = nullptr, *undo = nullptr, *snap = nullptr, *selectLast = nullptr, *move = nullptr;
    vv::Slider* cameraDistance = nullptr;
    vv::Button *powerUp = nullptr, *powerDown = nullptr, *stabilizerUp = nullptr, *stabilizerDown = nullptr;
    vv::Button *testRide = nullptr, *saveLoad = nullptr, *share = nullptr, *askSave = nullptr, *menu = nullptr;
    vv::Text* askSaveHint = nullptr;
    vv::GameObject* slots = nullptr;
    std::vector<vv::Button*> save, load; // slot 1 first
    std::vector<vv::GameObject*> pictures;
    std::vector<vv::Text*> pictureTexts;
    vv::Text* rideCheck = nullptr;
    vv::Button* closeSlots = nullptr;
    vv::GameObject* sharePanel = nullptr;
};

struct PaletteEntry {
    std::string name;
    std::shared_ptr<vv::Sprite> icon;
};

BuilderCanvas buildBuilderCanvas(vv::Scene& scene, const std::vector<PaletteEntry>& catalogue, float cameraDistance);

} // namespace velvane::content::scenes
