/*
 * Paints an icon pixel by pixel into a square texture and wraps it in a sprite. The module's name
 * picks the drawing; only a module that is neither finish nor pickup has its sockets read. One
 * disc routine serves the pickups and the road, which is many discs along a line.
 */
#include "content/scenes/ModuleIcons.h"

#include <algorithm>
#include <cmath>

#include "builder/ModuleNames.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace velvane::content::scenes {
namespace {

constexpr int kSize = 64;

// The box around the disc is clamped to the texture, so a disc over the edge is cut off there.
void disc(vv::Texture2D& t, float cx, float cy, float r, vv::Color32 c) {
    const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(kSize - 1, static_cast<int>(cy + r) + 1);
    const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(kSize - 1, static_cast<int>(cx + r) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) <= r) t.setPixel(x, y, c);
}

} // namespace

std::shared_ptr<vv::Sprite> moduleIcon(const vv::GameObject& module) {
    auto t = vv::Texture2D::create(kSize, kSize);
    const std::string& name = module.name();
    if (builder::isFinish(name)) {
        for (int y = 14; y < 50; ++y)
            for (int x = 12; x < 52; ++x)
                t->setPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? vv::Color32{20, 20, 20, 255} : vv::Color32{245, 245, 245, 255});
    } else if (builder::isCoin(name) || builder::isPower(name)) {
        disc(*t, 32, 32, 20, builder::isCoin(name) ? vv::Color32{255, 200, 40, 255} : vv::Color32{80, 230, 255, 255});
    } else {
        const vv::GameObject* sockets = module.find("Sockets");
        vv::Vector3 exit{-10, 0, 0};
        // The second socket is the exit; with fewer than two, a straight road of 10 stands in.
        if (sockets && sockets->childCount() >= 2) exit = sockets->child(1).transform().localPosition();
        // The road runs towards −x, drawn left to right and scaled into the square.
        const float length = std::max({std::fabs(exit.x), std::fabs(exit.y), 1.0f});
        // The longer side fills 48 pixels, and the floor of 1 keeps a zero exit from dividing by
        // zero. Exit (-10, 5) gives scale 4.8: x runs from 8 to 56, y from 20 to 44, centred on
        // 32.
        const float scale = 48.0f / length;
        const float x0 = 8, y0 = 32 - exit.y * scale / 2;
        const float x1 = x0 - exit.x * scale, y1 = y0 + exit.y * scale;
        // The line is at most about 68 pixels long, so steps stay near a third of a pixel and
        // leave no gaps.
        for (int i = 0; i <= 200; ++i) {
            const float f = static_cast<float>(i) / 200.0f;
            disc(*t, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 3.5f, {235, 235, 235, 255});
        }
    }
    t->apply();
    return vv::Sprite::create(t, {0, 0, kSize, kSize});
}

} // namespace velvane::content::scenes
