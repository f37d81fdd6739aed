/*
 * Builds the settings popup and the menu's row of sound buttons. buildSettings sizes a panel by
 * its place, fills it from top to bottom, then hands the popup to a SoundSettings component on a
 * separate scene object. Buttons outside the panel reach it through SoundSettings::instance at the
 * time of the click, not through a stored pointer. The row builders share one layout: labels and
 * controls hang from the panel's top edge at a height computed from the row number. Controls
 * forward their events to economy components, which are fetched through references tested before
 * use.
 */
#include "content/scenes/SettingsPanel.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "economy/GraphicSettings.h"
#include "economy/MenuSoundButtons.h"
#include "economy/SetLanguage.h"
#include "economy/SoundManager.h"
#include "economy/SoundSettings.h"
#include "economy/SoundSettingsUI.h"
#include "economy/backgroundMusic.h"
#include "economy/soundStatus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace velvane::content::scenes {
namespace {

using namespace parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
using vv::ui::Placement;

// Used for both the row positions and the panel's height, so a change here keeps the two in step.
constexpr float kRowPitch = 66;

// The menu's music, read once a run: the copy that stays plays one of them.
const std::vector<std::shared_ptr<vv::AudioClip>>& backgroundTracks() {
    // A function-local static: the three files are loaded on the first call, and later calls, such
    // as from the next scene's panel, get the same list.
    static const std::vector<std::shared_ptr<vv::AudioClip>> tracks = [] {
        std::vector<std::shared_ptr<vv::AudioClip>> list;
        for (const char* name : {"meadow.ogg", "valley.ogg", "ridge.ogg"})
            list.push_back(vv::AudioClip::load(assetPath("music/" + std::string(name)).string()));
        return list;
    }();
    return tracks;
}

// A flag in stripes or crosses, 48x32.
std::shared_ptr<vv::Sprite> flag(bool english) {
    constexpr int w = 48, h = 32;
    auto t = vv::Texture2D::create(w, h);
    const vv::Color32 white{255, 255, 255, 255}, blue{0, 57, 166, 255}, red{213, 43, 30, 255}, navy{1, 33, 105, 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 32 the integer divisions give 10 and 21: rows 0 to 9 are red, 10 to 20 blue
            // and 21 to 31 white, so white ends up on top.
            vv::Color32 c = y < h / 3 ? red : y < 2 * h / 3 ? blue : white; // rows count from the bottom
            if (english) {
                // The half pixel samples the pixel's centre, which keeps the picture symmetric: u
                // runs from about -0.49 at x = 0 to +0.49 at x = 47.
                const float u = (static_cast<float>(x) + 0.5f) / w - 0.5f, v = (static_cast<float>(y) + 0.5f) / h - 0.5f;
                const float diagonal = std::min(std::abs(u * h - v * w), std::abs(u * h + v * w)) / w;
                c = navy;
                // Later tests paint over earlier ones, so the order is the layering: wide white
                // before narrow red, and the upright cross after the slanting bands.
                if (diagonal < 0.12f) c = white;
                if (diagonal < 0.04f) c = red;
                // The limits differ because u and v are fractions of different lengths: 0.1 of 48
                // and 0.15 of 32 are both 4.8 pixels, so both arms come out equally thick, 10
                // pixels white with 6 red inside.
                if (std::abs(u) < 0.1f || std::abs(v) < 0.15f) c = white;
                if (std::abs(u) < 0.06f || std::abs(v) < 0.09f) c = red;
            }
            t->setPixel(x, y, c);
        }
    t->apply();
    return vv::Sprite::create(t, {0, 0, w, h});
}

// Middle of a row, measured down from the panel's top edge: row 0 lies at -124, row 3 at -124 -
// 198 = -322.
float rowY(int row) { return -124.0f - kRowPitch * static_cast<float>(row); }

// Row items are placed by the middle of their left (or right) edge, so a row lines up.
template <class T>
T& onRow(T& item, float pivotX = 0) {
    // The item must already have a RectTransform, since the result is used unchecked. Pivot x 0
    // makes the placement's x the item's left edge, 1 its right edge.
    item.gameObject().template getComponent<vv::RectTransform>()->pivot = {pivotX, 0.5f};
    return item;
}

// The label spans x 40 to 260, which leaves a gap of 30 before the controls that start at 290.
void rowLabel(GameObject& panel, int row, const char* name, const char* id) {
    onRow(localText(panel, name, id, {{220, 44}, {40, rowY(row)}, {0, 1}}, 26, TextAnchor::MiddleLeft));
}

// Whole numbers turn the slider into a stepped choice: a max of 1 gives an on/off switch, a max of
// 2 gives three positions.
vv::Slider& rowSlider(GameObject& panel, int row, const char* name, float max, bool whole) {
    vv::Slider& s = vv::ui::makeSlider(panel, name, 0, max, 0, {{240, 30}, {290, rowY(row)}, {0, 1}});
    s.setWholeNumbers(whole);
    return onRow(s);
}

void soundRows(GameObject& p, SettingsPlace place) {
    auto& ui = p.addComponent<economy::SoundSettingsUI>();
    rowLabel(p, 0, "MusicLabel", "settings.music");
    rowLabel(p, 1, "SoundLabel", "settings.sound");
    const vv::Ref<economy::SoundSettingsUI> ref(ui);
    // The index ties three things together: the row, the slider's place in ui.Sliders and the
    // argument of SliderChanged. Music is 0 and sound is 1, so the order of creation matters.
    for (int i = 0; i < 2; ++i) {
        vv::Slider& s = rowSlider(p, i, i == 0 ? "Music" : "Sound", 1, true);
        s.onValueChanged.addListener([ref, i](float) {
            if (ref) ref->SliderChanged(i);
        });
        ui.Sliders.emplace_back(&s);
    }
    // In the ride the panel ends its sound part here, and the language row takes row 2, which is
    // the volume row in the menu.
    if (place != SettingsPlace::Menu) return;
    rowLabel(p, 2, "VolumeLabel", "settings.volume");
    vv::Slider& volume = rowSlider(p, 2, "Volume", 1, false);
    // The component sits on the slider's own object, and the listener drops the new value, passing
    // on just the fact of a change.
    auto& manager = volume.gameObject().addComponent<economy::SoundManager>();
    volume.onValueChanged.addListener([m = vv::Ref<economy::SoundManager>(manager)](float) {
        if (m) m->SwitchSound();
    });
    // The one switch for sound and music together, with its icons found by tag.
    rowLabel(p, 3, "AllSoundLabel", "settings.all_sound");
    vv::Button& all = onRow(button(p, "AllSound", "", {{64, 52}, {290, rowY(3)}, {0, 1}}, kButton));
    // Both pictures share the button's centre at the same size. The tags are part of the contract
    // with soundStatus, so renaming one breaks the lookup.
    icon(all.gameObject(), "On", icons::speaker(true), Color::white(), {{40, 40}}).gameObject().setTag("on");
    icon(all.gameObject(), "Off", icons::speaker(false), Color::white(), {{40, 40}}).gameObject().setTag("off");
    all.onClick.bind(all.gameObject().addComponent<economy::soundStatus>(), &economy::soundStatus::TurnAudioTo);
}

void languageRow(vv::Scene& scene, GameObject& p, int row) {
    rowLabel(p, row, "LanguageLabel", "settings.language");
    GameObject& languageObject = scene.createObject("Language");
    auto& language = languageObject.addComponent<economy::SetLanguage>();
    const vv::Ref<economy::SetLanguage> ref(language);
    const char* ids[] = {"language.english", "language.russian"};
    // These serve both as object names and as the argument of SetLanguageByName, so they are keys
    // and must not be translated; the visible captions come from ids.
    const char* names[] = {"English", "Russian"};
    for (int i = 0; i < 2; ++i) {
        vv::Button& b = onRow(localButton(p, names[i], ids[i],
                                          {{150, 52}, {290.0f + 160.0f * static_cast<float>(i), rowY(row)}, {0, 1}}, kButton));
        b.onClick.addListener([ref, name = std::string(names[i])] {
            if (ref) ref->SetLanguageByName(name);
        });
    }
    // The flags share one spot at the right edge and start hidden; the language component receives
    // both objects. They ignore the pointer, being pictures rather than controls.
    vv::Image* flags[2];
    for (int i = 0; i < 2; ++i) {
        flags[i] = &onRow(vv::ui::makeImage(p, i == 0 ? "FlagEnglish" : "FlagRussian", Color::white(),
                                            {{60, 40}, {-40, rowY(row)}, {1, 1}}),
                          1);
        flags[i]->sprite = flag(i == 0);
        flags[i]->raycastTarget = false;
        flags[i]->gameObject().setActive(false);
    }
    language.flag_eng = &flags[0]->gameObject();
    language.flag_rus = &flags[1]->gameObject();
}

void qualityRow(GameObject& p, int row) {
    rowLabel(p, row, "QualityLabel", "settings.quality");
    // Positions 0, 1 and 2 match the three entries of QualityNames below; another quality level
    // needs a larger max as well as another name.
    vv::Slider& s = rowSlider(p, row, "Quality", 2, true);
    s.gameObject().setTag("QualitySlider");
    auto& graphics = p.addComponent<economy::GraphicSettings>();
    graphics.QualityNames = {"quality.low", "quality.medium", "quality.high"};
    graphics.QualitySlider = &s;
    graphics.CurQualityName =
        &onRow(text(p, "QualityName", "", {{150, 44}, {-40, rowY(row)}, {1, 1}}, 24, TextAnchor::MiddleRight, kGold), 1);
    // Added after the component's slider, names and label are set, so a change reported through
    // this listener finds them filled in.
    s.onValueChanged.addListener([g = vv::Ref<economy::GraphicSettings>(graphics)](float) {
        if (g) g->changeQuality();
    });
}

// The music lives on its own scene object, outside the canvas, and keeps a pointer to the popup's
// object as the panel to open.
void musicObject(vv::Scene& scene, vv::Popup& panel) {
    GameObject& music = scene.createObject("SoundSettings");
    auto& source = music.addComponent<vv::AudioSource>();
    source.playOnAwake = false;
    source.volume = 0.6f;
    auto& settings = music.addComponent<economy::SoundSettings>();
    settings.aus = &source;
    settings.bgTracks = backgroundTracks();
    settings.settings = &panel.gameObject();
    music.addComponent<economy::backgroundMusic>();
}

} // namespace

vv::Popup& buildSettings(vv::Scene& scene, GameObject& canvas, SettingsPlace place) {
    // Must equal the number of rows built below: music, sound, language and quality, plus volume
    // and the joint switch in the menu. The height is 150 + 66 × 6 = 546 or 150 + 66 × 4 = 414,
    // leaving 92 under the middle of the last row in both cases.
    const int rows = place == SettingsPlace::Menu ? 6 : 4;
    vv::Popup& popup = vv::ui::makePopup(canvas, "Settings", kSheet, {{760, 150 + kRowPitch * static_cast<float>(rows)}});
    GameObject& p = popup.gameObject();
    localText(p, "Title", "settings.title", {{500, 56}, {0, -40}, {0.5f, 1}}, 38, TextAnchor::MiddleCenter, kGold);
    closeButton(p, Color::fromBytes(80, 88, 105)).onClick.bind(popup, &vv::Popup::close);
    soundRows(p, place);
    // Counting from the end keeps language and quality last: rows 4 and 5 in the menu, 2 and 3 in
    // the ride.
    languageRow(scene, p, rows - 2);
    qualityRow(p, rows - 1);
    musicObject(scene, popup);
    return popup;
}

void buildMenuSoundButtons(vv::Scene& scene, GameObject& canvas) {
    vv::Button& gear = button(canvas, "OpenSettings", "", {{60, 60}, {-24, -92}, {1, 1}}, kButton);
    icon(gear.gameObject(), "Icon", icons::gear(), Color::white(), {{44, 44}});
    // The instance is looked up on each click, so this button may be built before the panel; with
    // no instance the click does nothing.
    gear.onClick.addListener([] {
        if (economy::SoundSettings::instance) economy::SoundSettings::instance->OpenSettings();
    });
    const struct {
        const char* root;
        economy::KitSwitchButton::Kind kind;
        // Offsets from the right edge. Steps of 76 from the gear's -24 give -100 and -176, a gap
        // of 16 between buttons 60 wide.
        float x;
    } kit[] = {{"SoundButton", economy::KitSwitchButton::Kind::Sound, -176},
               {"MusicButton", economy::KitSwitchButton::Kind::Music, -100}};
    for (const auto& k : kit) {
        GameObject& holder = scene.createObject(k.root, &canvas);
        // The holder fills the canvas, so the button's top-right anchor means the same corner as
        // the gear's and the three line up.
        holder.addComponent<vv::RectTransform>().stretch();
        vv::Button& b = button(holder, "Button", "", {{60, 60}, {k.x, -92}, {1, 1}}, kButton);
        const bool sound = k.kind == economy::KitSwitchButton::Kind::Sound;
        auto& kitButton = b.gameObject().addComponent<economy::KitSwitchButton>();
        kitButton.kind = k.kind;
        // The on and off pictures lie on top of each other, and the component gets both objects
        // before its Toggle is bound to the click.
        kitButton.onPicture = &icon(b.gameObject(), "On", sound ? icons::speaker(true) : icons::note(true), Color::white(), {{44, 44}}).gameObject();
        kitButton.offPicture =
            &icon(b.gameObject(), "Off", sound ? icons::speaker(false) : icons::note(false), Color::white(), {{44, 44}}).gameObject();
        b.onClick.bind(kitButton, &economy::KitSwitchButton::Toggle);
    }
}

} // namespace velvane::content::scenes
