/*
 * Paints the unturned wheel once into m_still, then copies it rotated into a texture whenever the
 * object's Z angle changes. drawStill() reads wedges, amounts and pictures from the SpinWheel on
 * the same object, so later changes to those show only after it runs again. turn() samples m_still
 * and needs it filled first.
 */
#include "economy/WheelFace.h"

#include <array>
#include <cmath>
#include <string>

#include "economy/SpinWheel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace velvane::economy {
namespace {

// Digits 3 wide and 5 high, one row of bits a line, top row first.
constexpr std::array<std::array<const char*, 5>, 10> kDigits{{
    {"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"}, {"111", "001", "111", "100", "111"},
    {"111", "001", "111", "001", "111"}, {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
    {"111", "100", "111", "101", "111"}, {"111", "001", "010", "010", "010"}, {"111", "101", "111", "101", "111"},
    {"111", "101", "111", "001", "111"},
}};

// Blends by the top colour's alpha: 100 under 200 at alpha 51 (a = 0.2) gives 120. The result is
// opaque even where top is clear.
vv::Color32 over(vv::Color32 under, vv::Color32 top) {
    const float a = static_cast<float>(top.a) / 255.0f;
    auto mix = [a](std::uint8_t u, std::uint8_t t) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(u) * (1 - a) + static_cast<float>(t) * a));
    };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), 255};
}

// The segment whose wheel angle a point of the still face at polar angle phi stands for: the
// wheel turned by a puts phi + a at the top (90 degrees).
int segmentAt(const std::vector<vv::Vector2>& ranges, float phi) {
    // The right edge (phi 0) gives 90 and the left edge (phi 180) gives 270, the turn that brings
    // each to the top.
    float a = vv::mathf::repeat(90.0f - phi, 360.0f);
    // Neighbouring turns are tried too, so ranges may cross zero: a range from -20 to 20 holds a =
    // 350 as -10.
    for (size_t i = 0; i < ranges.size(); ++i)
        for (float turn : {a, a - 360.0f, a + 360.0f})
            if (ranges[i].x < turn && turn < ranges[i].y) return static_cast<int>(i);
    // A gap or an exact boundary belongs to no segment; drawStill() paints it in the rim colour.
    return -1;
}

} // namespace

void WheelFace::start() { drawStill(); }

void WheelFace::drawStill() {
    const SpinWheel* wheel = gameObject().getComponent<SpinWheel>();
    const int n = sizePixels;
    const float c = static_cast<float>(n) / 2;
    // Sized before the wheel check, so turn() can index it even without a SpinWheel. Pixels
    // outside the disc stay clear.
    m_still.assign(static_cast<size_t>(n * n), vv::Color32{0, 0, 0, 0});
    if (!wheel) return;
    // Drops points outside the square, so digits and pictures may overhang it.
    auto put = [&](int x, int y, vv::Color32 color) {
        if (x >= 0 && y >= 0 && x < n && y < n) {
            vv::Color32& p = m_still[static_cast<size_t>(y * n + x)];
            p = over(p, color);
        }
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from pixel centres, which keeps the disc symmetric: at 320 pixels, columns
            // 159 and 160 lie at -0.5 and 0.5.
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > c) continue;
            if (r > c - 6) {
                put(x, y, vv::toColor32(rimColor));
                continue;
            }
            const int s = segmentAt(wheel->ranges, std::atan2(dy, dx) * vv::mathf::kRad2Deg);
            // Testing for an empty list first avoids a remainder by zero. With three colours,
            // segment 4 takes colour 1.
            const vv::Color color = s < 0 || segmentColors.empty()
                                        ? rimColor
                                        : segmentColors[static_cast<size_t>(s) % segmentColors.size()];
            put(x, y, vv::toColor32(color));
        }
    // Each segment's amount and picture along its middle, the picture outside the digits.
    for (size_t i = 0; i < wheel->ranges.size() && i < wheel->rewards.size(); ++i) {
        // The reverse of segmentAt(): a range from 0 to 60 has its middle at 30 and is labelled at
        // phi 60.
        const float middle = (wheel->ranges[i].x + wheel->ranges[i].y) / 2;
        const float phi = (90.0f - middle) * vv::mathf::kDeg2Rad;
        const std::string digits = std::to_string(wheel->rewards[i]);
        // Each digit takes three cells and a gap of one, with no gap after the last. At 320 pixels
        // a cell is 3 wide, so two digits span 21.
        const int scale = std::max(n / 90, 1);
        const int width = static_cast<int>(digits.size()) * 4 * scale - scale;
        const int cx = static_cast<int>(c + std::cos(phi) * c * 0.52f);
        const int cy = static_cast<int>(c + std::sin(phi) * c * 0.52f);
        for (size_t d = 0; d < digits.size(); ++d)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    // The table holds only 0 to 9, so rewards must not be negative. Since y grows
                    // upward, 2 - row puts row 0 at the top.
                    if (kDigits[static_cast<size_t>(digits[d] - '0')][static_cast<size_t>(row)][col] != '1') continue;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            put(cx - width / 2 + (static_cast<int>(d) * 4 + col) * scale + sx,
                                cy + (2 - row) * scale + sy, vv::toColor32(digitColor));
                }
        // Even segments show picture 0 and odd ones picture 1, the same split by which
        // AssignReward() pays.
        const size_t pictureIndex = i % 2 == 1 ? 1 : 0;
        if (pictureIndex >= wheel->rewardImages.size() || !wheel->rewardImages[pictureIndex]) continue;
        const vv::Sprite& sprite = *wheel->rewardImages[pictureIndex];
        const auto* picture = dynamic_cast<const vv::Texture2D*>(sprite.texture().get());
        if (!picture) continue;
        const vv::Rect rect = sprite.rect();
        // The picture is scaled to this side by reading one texel per target pixel: with side 35
        // and a rect 70 wide, x = 10 reads texel 21 of the rect.
        const int side = n / 9;
        const int px = static_cast<int>(c + std::cos(phi) * c * 0.78f) - side / 2;
        const int py = static_cast<int>(c + std::sin(phi) * c * 0.78f) - side / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                put(px + x, py + y,
                    picture->getPixel(static_cast<int>(rect.x + rect.width * (static_cast<float>(x) + 0.5f) / static_cast<float>(side)),
                                      static_cast<int>(rect.y + rect.height * (static_cast<float>(y) + 0.5f) / static_cast<float>(side))));
    }
    // No wheel angle is -1, so the next lateUpdate() redraws even if the wheel has not moved.
    m_shownAngle = -1;
}

void WheelFace::lateUpdate() {
    const float angle = transform().localEulerAngles().z;
    if (angle != m_shownAngle) turn(angle);
}

void WheelFace::turn(float degrees) {
    // Must equal the size drawStill() used, because the same n indexes m_still.
    const int n = sizePixels;
    // Texture and sprite are made on the first turn; later turns only replace the pixels.
    if (!m_shown) {
        m_shown = vv::Texture2D::create(n, n);
        if (vv::Image* image = gameObject().getComponent<vv::Image>())
            image->sprite = vv::Sprite::create(m_shown, {0, 0, static_cast<float>(n), static_cast<float>(n)});
    }
    m_shownAngle = degrees;
    const float a = degrees * vv::mathf::kDeg2Rad;
    const float cosA = std::cos(a), sinA = std::sin(a);
    const float c = static_cast<float>(n) / 2;
    std::vector<vv::Color32> pixels(static_cast<size_t>(n * n), vv::Color32{0, 0, 0, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The still face's point that the turn brings here.
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            // Rotates backwards from target to source, so the turned face has no holes. At 90
            // degrees a target at the top reads the still point on the right. Sources beyond the
            // square leave the pixel clear.
            const int sx = static_cast<int>(std::floor(dx * cosA + dy * sinA + c));
            const int sy = static_cast<int>(std::floor(-dx * sinA + dy * cosA + c));
            if (sx >= 0 && sy >= 0 && sx < n && sy < n)
                pixels[static_cast<size_t>(y * n + x)] = m_still[static_cast<size_t>(sy * n + sx)];
        }
    m_shown->setPixels32(std::move(pixels));
    m_shown->apply();
}

} // namespace velvane::economy
