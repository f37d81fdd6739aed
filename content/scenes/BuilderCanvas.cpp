/*
 * Lays out the level builder's screen in code and returns a BuilderCanvas of pointers to the
 * widgets the scene has to wire or update. The pointers do not own anything: the objects belong to
 * the scene, so the struct is of use only while they live. The counters, the editing column and
 * the level rows come first, then the palette, the slots and the share panel, each helper adding
 * its part to the same struct. No listener is added here. Parts without a field in the struct are
 * reached by object name, so renaming one can break its user.
 */
#include "content/scenes/BuilderCanvas.h"

#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/services/Localization.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace velvane::content::scenes {
namespace {

using vv::Color;
using vv::GameObject;
using vv::ui::Placement;

// Tied to the layout in palette(): buttons stand 150 apart and are 142 wide, so the sixth ends at
// 8 + 750 + 142 = 900. A larger page needs a wider row or smaller buttons.
constexpr int kPageSize = 6;
const Color kSlotColor{0.12f, 0.16f, 0.26f, 1};

// A button in the right-hand column, row 0 at the top.
vv::Button& column(GameObject& canvas, const char* name, const char* id, int row, Color color = parts::kButton) {
    return parts::localButton(canvas, name, id, {{170, 44}, {-16, -16 - 50.0f * static_cast<float>(row)}, {1, 1}}, color);
}

// "−", the level, "+" on one row of the left column.
void levelRow(GameObject& canvas, const char* title, const char* id, const char* down, const char* up, const char* value, float y,
              vv::Button*& downButton, vv::Button*& upButton, vv::Text*& valueText) {
    parts::localText(canvas, title, id, {{200, 28}, {16, y}, {0, 1}}, 20, vv::TextAnchor::MiddleLeft);
    downButton = &parts::button(canvas, down, "-", {{48, 40}, {16, y - 30}, {0, 1}}, parts::kButton);
    valueText = &parts::text(canvas, value, "0", {{60, 40}, {70, y - 30}, {0, 1}}, 24);
    upButton = &parts::button(canvas, up, "+", {{48, 40}, {136, y - 30}, {0, 1}}, parts::kButton);
}

// Splits the catalogue into pages but keeps ui.palette as one flat list, so entry i is on page i /
// 6. Thirteen entries give three pages, the last with one button. An empty catalogue gives no page
// at all, yet both arrows are still made, so their listeners must allow for an empty ui.pages.
void palette(GameObject& canvas, BuilderCanvas& ui, const std::vector<PaletteEntry>& catalogue) {
    GameObject& root = canvas.scene().createObject("Palette", &canvas);
    root.addComponent<vv::RectTransform>().stretch(90, 10, 200, 600);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        // True for i = 0 as well, so a page exists before pages.back() is first used. Only the
        // first page starts active.
        if (i % kPageSize == 0) {
            GameObject& page = canvas.scene().createObject("Page" + std::to_string(i / kPageSize), &root);
            page.addComponent<vv::RectTransform>().stretch();
            page.setActive(i == 0);
            ui.pages.push_back(&page);
        }
        // The position restarts on each page: entry 7 is second on page 1, at 8 + 150 = 158.
        const float x = 8 + 150.0f * static_cast<float>(i % kPageSize);
        vv::Button& b =
            parts::button(*ui.pages.back(), catalogue[i].name.c_str(), "", {{142, 100}, {x, 0}, {0, 0.5f}}, kSlotColor);
        parts::icon(b.gameObject(), "Icon", catalogue[i].icon, Color::white(), {{64, 64}, {0, 12}});
        // A module new to the kit shows its icon alone until its name is in the locale tables.
        const std::string id = "builder.module." + catalogue[i].name;
        // Only the English table is asked, and a module without a text there gets no "Name" child,
        // so code that looks for one must expect null.
        if (vv::Localization::hasText(vv::Localization::kEnglish, id))
            parts::localText(b.gameObject(), "Name", id.c_str(), {{138, 24}, {0, -36}}, 17);
        ui.palette.push_back(&b);
    }
    ui.prevPage = &parts::button(canvas, "PrevPage", "<", {{70, 100}, {12, 10}, {0, 0}}, parts::kButton);
    ui.nextPage = &parts::button(canvas, "NextPage", ">", {{70, 100}, {-208, 10}, {1, 0}}, parts::kButton);
}

// Slot k ends up at index k - 1 in save, load, pictures and pictureTexts alike, because each pass
// adds one entry to all four.
void slots(GameObject& canvas, BuilderCanvas& ui) {
    GameObject& panel = parts::panel(canvas, "Slots", {{1000, 470}, {0, 20}}, parts::kPopup);
    panel.getComponent<vv::Image>()->raycastTarget = true; // the level behind takes no presses
    parts::localText(panel, "Title", "builder.slots_title", {{600, 40}, {0, -24}, {0.5f, 1}}, 30);
    for (int k = 1; k <= 3; ++k) {
        // Gives -330, 0 and 330; slots 310 wide leave 20 between them and end at 485, within the
        // panel's half width of 500.
        const float x = -330.0f + 330.0f * static_cast<float>(k - 1);
        GameObject& slot = parts::panel(panel, ("Slot" + std::to_string(k)).c_str(), {{310, 360}, {x, -10}}, kSlotColor);
        vv::Image& picture = vv::ui::makeImage(slot, "Picture", Color::black(), {{290, 150}, {0, 85}});
        picture.raycastTarget = false;
        // A child of the picture, placed under its lower edge, so hiding the picture hides this
        // text too.
        vv::Text& text = parts::text(picture.gameObject(), "Text", "", {{290, 90}, {0, -125}}, 18);
        text.wrap = true;
        ui.pictures.push_back(&picture.gameObject());
        ui.pictureTexts.push_back(&text);
        ui.save.push_back(&parts::localButton(slot, "Save", "builder.save", {{130, 50}, {-72, 34}, {0.5f, 0}}, parts::kGo));
        ui.load.push_back(&parts::localButton(slot, "Load", "builder.load", {{130, 50}, {72, 34}, {0.5f, 0}}, parts::kButton));
    }
    ui.rideCheck = &parts::text(panel, "RideCheck", "", {{900, 30}, {0, 14}, {0.5f, 0}}, 18);
    ui.closeSlots = &parts::closeButton(panel, Color::fromBytes(120, 120, 130));
    panel.setActive(false);
    ui.slots = &panel;
}

// Only the panel itself goes into the struct; its labels, marks and "RideCheck" are found by name.
// The six headings share one place, and "notfit" alone starts visible, so whoever shows another
// has to hide the one before.
void sharePanel(GameObject& canvas, BuilderCanvas& ui) {
    GameObject& panel = parts::panel(canvas, "SharePanel", {{620, 380}, {0, 40}}, parts::kPopup);
    // As with the slots, presses on the panel must not reach the level behind.
    panel.getComponent<vv::Image>()->raycastTarget = true;
    parts::localText(panel, "notfit", "builder.notfit", {{580, 40}, {0, -30}, {0.5f, 1}}, 24);
    parts::localText(panel, "ready", "builder.ready", {{580, 40}, {0, -30}, {0.5f, 1}}, 24).gameObject().setActive(false);
    // The upload's labels, one shown at a time in the same place.
    for (const auto& [name, id] : {std::pair{"wait", "share.wait"}, std::pair{"done", "share.done"},
                                   std::pair{"error", "share.error"}, std::pair{"notready", "share.notready"}}) {
        vv::Text& label = parts::localText(panel, name, id, {{580, 40}, {0, -30}, {0.5f, 1}}, 24);
        label.gameObject().setActive(false);
    }
    const char* rows[] = {"Finish", "Coins", "Power", "Modules"};
    for (int i = 0; i < 4; ++i) {
        // Marks go down in steps of 56, from -90 to -258. Each text is a child of its mark, moved
        // 270 to the right so that it starts 12 past the mark's edge.
        vv::Image& mark = vv::ui::makeImage(panel, rows[i], Color::white(), {{36, 36}, {40, -90 - 56.0f * static_cast<float>(i)}, {0, 1}});
        mark.raycastTarget = false;
        parts::text(mark.gameObject(), "Text", "", {{480, 36}, {270, 0}}, 20, vv::TextAnchor::MiddleLeft);
    }
    parts::text(panel, "RideCheck", "", {{580, 30}, {0, 60}, {0.5f, 0}}, 18);
    parts::closeButton(panel, Color::fromBytes(120, 120, 130));
    panel.setActive(false);
    ui.sharePanel = &panel;
}

} // namespace

// Objects made later are drawn over earlier ones, so the slots and the share panel are built last
// to cover the rest when opened.
BuilderCanvas buildBuilderCanvas(vv::Scene& scene, const std::vector<PaletteEntry>& catalogue, float cameraDistance) {
    BuilderCanvas ui;
    GameObject& canvas = vv::ui::makeCanvas(scene, "BuilderCanvas").gameObject();
    ui.canvas = &canvas;
    // Only a background: the counters are children of the canvas, so moving this panel does not
    // move them.
    parts::panel(canvas, "Counters", {{250, 150}, {12, -12}, {0, 1}});
    // The number's box runs on to 224 while its label starts at 160, so a value wider than 136
    // would run into the label.
    ui.coins = &parts::text(canvas, "Coins", "0/10", {{200, 30}, {24, -22}, {0, 1}}, 24, vv::TextAnchor::MiddleLeft, parts::kGold);
    ui.power = &parts::text(canvas, "Power", "0/10", {{200, 30}, {24, -56}, {0, 1}}, 24, vv::TextAnchor::MiddleLeft,
                            Color::fromBytes(80, 230, 255));
    ui.distance = &parts::text(canvas, "Distance", "0", {{200, 30}, {24, -90}, {0, 1}}, 24, vv::TextAnchor::MiddleLeft);
    ui.modules = &parts::text(canvas, "Modules", "0", {{200, 30}, {24, -124}, {0, 1}}, 24, vv::TextAnchor::MiddleLeft);
    parts::localText(canvas, "CoinsLabel", "builder.coins", {{90, 30}, {160, -22}, {0, 1}}, 18, vv::TextAnchor::MiddleLeft, parts::kHint);
    parts::localText(canvas, "PowerLabel", "builder.power_ups", {{90, 30}, {160, -56}, {0, 1}}, 18, vv::TextAnchor::MiddleLeft, parts::kHint);
    parts::localText(canvas, "DistanceLabel", "builder.metres", {{90, 30}, {160, -90}, {0, 1}}, 18, vv::TextAnchor::MiddleLeft, parts::kHint);
    parts::localText(canvas, "ModulesLabel", "builder.modules", {{90, 30}, {160, -124}, {0, 1}}, 18, vv::TextAnchor::MiddleLeft, parts::kHint);
    // Has no sprite until the scene sets the icon of the chosen module.
    ui.current = &parts::icon(canvas, "Current", nullptr, Color::white(), {{72, 72}, {-200, -16}, {1, 1}});

    ui.add = &column(canvas, "Add", "builder.add", 0, parts::kGo);
    ui.undo = &column(canvas, "Undo", "builder.undo", 1);
    ui.snap = &column(canvas, "Snap", "builder.snap", 2);
    ui.selectLast = &column(canvas, "SelectLast", "builder.select_last", 3);
    ui.move = &column(canvas, "Move", "builder.move", 4);
    vv::Image& frame = vv::ui::makeImage(ui.move->gameObject(), "frame_green", Color::fromBytes(60, 220, 90, 140));
    // Negative margins let the frame stand out 4 on each side of the Move button. It takes no
    // presses, which would otherwise stop at the frame.
    frame.gameObject().getComponent<vv::RectTransform>()->stretch(-4, -4, -4, -4);
    frame.raycastTarget = false;
    frame.gameObject().setActive(false);
    // Row 5 is left empty, which sets the editing buttons apart from the ones that follow.
    ui.testRide = &column(canvas, "TestRide", "builder.test_ride", 6, Color::fromBytes(230, 140, 30));
    ui.saveLoad = &column(canvas, "SaveLoad", "builder.save_load", 7);
    ui.share = &column(canvas, "bShare", "builder.share", 8);
    // Takes the same row as the share button, and neither is hidden here, so the caller decides
    // which of the two shows.
    ui.askSave = &column(canvas, "bAskSave", "builder.share", 8, Color::fromBytes(90, 100, 120));
    // At -16 - 50 * 8 = -416 the hint lines up with row 8, to the left of the column; it has to be
    // moved if that row changes.
    ui.askSaveHint = &parts::localText(canvas, "AskSaveHint", "builder.ask_save", {{260, 36}, {-200, -416}, {1, 1}}, 20);
    ui.askSaveHint->gameObject().setActive(false);
    ui.menu = &column(canvas, "Menu", "builder.menu", 9, Color::fromBytes(120, 120, 130));

    levelRow(canvas, "Rocket power", "builder.rocket_power", "PowerDown", "PowerUp", "PowerLevel", -172, ui.powerDown, ui.powerUp, ui.powerLevel);
    levelRow(canvas, "Stabilizer", "builder.stabilizer", "StabilizerDown", "StabilizerUp", "StabilizerLevel", -248, ui.stabilizerDown,
             ui.stabilizerUp, ui.stabilizerLevel);
    parts::localText(canvas, "CameraLabel", "builder.camera_distance", {{200, 28}, {16, -324}, {0, 1}}, 18, vv::TextAnchor::MiddleLeft);
    // The slider runs from 10 to 80, so the starting distance passed in is expected to lie in that
    // range.
    ui.cameraDistance = &vv::ui::makeSlider(canvas, "CameraDistance", 10, 80, cameraDistance, {{190, 28}, {16, -354}, {0, 1}});

    palette(canvas, ui, catalogue);
    slots(canvas, ui);
    sharePanel(canvas, ui);
    return ui;
}

} // namespace velvane::content::scenes
