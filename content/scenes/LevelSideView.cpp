/*
 * Draws a road's side profile as a small bar chart on the level popup. addLevelSideView makes the
 * empty strip and text line and hands both to a component. When that component starts, it takes
 * the level from the carrier, fills in the idea line, reads the level file and draws the height
 * columns first and the marks after them. The picture is drawn once per start and does not follow
 * later changes.
 */
#include "content/scenes/LevelSideView.h"

#include <algorithm>

#include "builder/levelfile/LevelFileCache.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "content/track/RoadRecipes.h"
#include "content/track/SideProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ride/levelSelected.h"

namespace velvane::content::scenes {
namespace {

using Mark = track::SideProfile::Mark;
using vv::Color;

constexpr float kWidth = 480;
constexpr float kHeight = 96;
// 480 px over 80 columns makes each column 6 px wide.
constexpr int kColumns = 80;
constexpr float kMarkSize = 20;
constexpr float kMarkRow = 22; // px above the strip's road area

const Color kRoad = Color::fromBytes(120, 150, 190);

Color colourOf(Mark mark) {
    switch (mark) {
    case Mark::Jump: return Color::white();
    case Mark::Loop: return Color::fromBytes(190, 110, 240);
    case Mark::Trap: return Color::fromBytes(230, 70, 60);
    case Mark::Coin: return Color::fromBytes(250, 200, 40);
    case Mark::Cell: return Color::fromBytes(80, 210, 250);
    }
    return Color::white();
}

std::shared_ptr<vv::Sprite> spriteOf(Mark mark) {
    switch (mark) {
    case Mark::Jump: return icons::arrow(true);
    // A null sprite is a valid answer here, so the mark still shows in its colour.
    case Mark::Loop: return nullptr; // a plain square: the kit draws no ring
    case Mark::Trap: return icons::cross();
    case Mark::Coin: return icons::coin();
    case Mark::Cell: return icons::bolt();
    }
    return nullptr;
}

class LevelSideView : public vv::Behaviour<LevelSideView> {
public:
    vv::Ref<vv::GameObject> strip;
    vv::Ref<vv::Text> idea;

    void start() override {
        const ride::levelSelected* carrier = ride::levelSelected::instance.get();
        if (!carrier || !strip) return;
        // The carrier counts levels from 0 and the roads count from 1, so level 0 reads road 1.
        const int road = carrier->level + 1;
        // Done before the file is read, so the idea line appears even when the profile cannot be
        // drawn.
        if (idea) {
            const std::string id = track::roadIdeaId(road);
            if (!id.empty()) vv::localize(*idea, id);
        }
        const auto level = builder::levelfile::readFileCached(track::levelFile(road));
        if (!level) {
            vv::log::warning("level popup: no side profile of road " + std::to_string(road) + " (" + level.reason() + ")");
            return;
        }
        draw(track::profileOf(*level, kColumns));
    }

private:
    void draw(const track::SideProfile& profile) {
        float highest = 0;
        // A hole counts as 0, so highest stays 0 when the road has only holes or never rises above
        // 0.
        for (const auto& h : profile.heights) highest = std::max(highest, h.value_or(0.0f));
        const float roadArea = kHeight - kMarkRow;
        const float column = kWidth / kColumns;
        for (size_t c = 0; c < profile.heights.size(); ++c) {
            const auto& h = profile.heights[c];
            // The gap keeps its place because x comes from the index, not from the number of
            // columns drawn.
            if (!h) continue;
            // A flat road still shows as a band; the highest point reaches the top of the area.
            const float tall = 8 + (highest > 0 ? *h / highest : 0.3f) * (roadArea - 8);
            parts::panel(*strip, "Column", {{column, tall}, {static_cast<float>(c) * column, 0}, {0, 0}}, kRoad);
        }
        // Scaling along by 460 instead of 480 keeps the 20 px mark inside the strip: at 1 its left
        // edge is at 460 and its right edge at 480.
        for (const auto& m : profile.marks)
            parts::icon(*strip, "Mark", spriteOf(m.mark), colourOf(m.mark),
                        {{kMarkSize, kMarkSize}, {m.along * (kWidth - kMarkSize), roadArea + 1}, {0, 0}});
    }
};

} // namespace

// The text sits 4 px above the strip: with bottom at 200 the strip covers 200 to 296 and the text
// starts at 300.
void addLevelSideView(vv::GameObject& popup, float bottom) {
    auto& view = popup.addComponent<LevelSideView>();
    view.strip = &parts::panel(popup, "Profile", {{kWidth, kHeight}, {0, bottom}, {0.5f, 0}}, Color{0, 0, 0, 0.25f});
    view.idea = &parts::text(popup, "Idea", "", {{kWidth + 20, 34}, {0, bottom + kHeight + 4}, {0.5f, 0}}, 22,
                             vv::TextAnchor::MiddleCenter, parts::kHint);
}

} // namespace velvane::content::scenes
