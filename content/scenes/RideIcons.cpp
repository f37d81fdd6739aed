/*
 * Draws the interface icons in code instead of loading image files. Each icon is a test that says
 * whether a point lies inside the shape; draw runs it over a square grid and turns the coverage
 * into alpha. Most shapes come out white, so that the image showing them can tint them, while
 * avatars and medals carry their own colour. Nothing is cached: each call makes a new texture and
 * sprite, so a caller that needs an icon several times should keep the pointer.
 */
#include "content/scenes/RideIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace velvane::content::scenes::icons {
namespace {

// Side of the square texture in pixels. The shapes use -1 to 1, so one pixel covers 1/32 of a
// unit, and finer detail is lost in the edges.
constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

using Shape = std::function<bool(vv::Vector2)>; // inside, in coordinates -1..1, y up

// Counts how often a ray going right from p crosses the outline; an odd count means inside. This
// works for concave outlines such as the star and the bolt. For the right arrow and p = (0, 0.1),
// the edge at x = 0.425 counts and the one at -0.23 does not, so p is inside. An empty polygon
// gives false, since the loop never runs.
bool insidePolygon(const std::vector<vv::Vector2>& polygon, vv::Vector2 p) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // its first point.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const vv::Vector2 a = polygon[i], b = polygon[j];
        // The first test is true only when the ends lie on different sides of p.y. It skips
        // horizontal edges, which would divide by zero, and counts a corner shared by two edges
        // correctly.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// White (or the colour given) where the shape is, with 4x4 samples a pixel for the edges.
std::shared_ptr<vv::Sprite> draw(const Shape& shape, vv::Color32 color = {255, 255, 255, 255}) {
    auto texture = vv::Texture2D::create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sixteen samples a pixel make 65,536 calls of shape for an icon, so the tests should
            // stay cheap.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // The half step puts samples at the centres of the quarter pixels: the first
                    // is at -0.996 and the last at 0.996. Row 0 is the bottom of the shape.
                    const vv::Vector2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) / kSize * 2 - 1,
                                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) / kSize * 2 - 1};
                    hits += shape(p) ? 1 : 0;
                }
            // Coverage becomes alpha: 16 hits give 255, 8 give 127. The colour is written even
            // where alpha is 0, so that filtering does not darken the edges.
            texture->setPixel(x, y, {color.r, color.g, color.b, static_cast<std::uint8_t>(hits * 255 / 16)});
        }
    texture->apply();
    return vv::Sprite::create(texture, {0, 0, kSize, kSize});
}

} // namespace

std::shared_ptr<vv::Sprite> star() {
    std::vector<vv::Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate, 36 degrees apart, from the top tip. The shift of 0.05
        // centres the star better: it reaches from 0.90 down to about -0.82 instead of from 0.95
        // to -0.77.
        const float radius = i % 2 == 0 ? 0.95f : 0.4f;
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        points.push_back({radius * std::cos(a), radius * std::sin(a) - 0.05f});
    }
    return draw([points](vv::Vector2 p) { return insidePolygon(points, p); });
}

std::shared_ptr<vv::Sprite> heart() {
    return draw([](vv::Vector2 p) {
        // The classic implicit heart curve, scaled to fill the square.
        const float x = p.x * 1.25f, y = p.y * 1.25f + 0.2f;
        // On the middle axis x is 0 and the test comes down to a <= 0, so the lower tip is at p.y
        // = -0.96 and the notch at 0.64.
        const float a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    });
}

std::shared_ptr<vv::Sprite> coin() {
    return draw([](vv::Vector2 p) {
        const float r = p.length();
        // A ring around a disc: reads as a coin when tinted gold.
        return r < 0.95f && (r > 0.78f || r < 0.66f);
    });
}

std::shared_ptr<vv::Sprite> bolt() {
    const std::vector<vv::Vector2> points{{0.25f, 0.95f}, {-0.55f, -0.1f}, {-0.05f, -0.1f},
                                          {-0.3f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}};
    return draw([points](vv::Vector2 p) { return insidePolygon(points, p); });
}

std::shared_ptr<vv::Sprite> pause() {
    return draw([](vv::Vector2 p) {
        const bool bar = std::fabs(p.y) < 0.7f && ((p.x > -0.55f && p.x < -0.15f) || (p.x > 0.15f && p.x < 0.55f));
        return bar;
    });
}

std::shared_ptr<vv::Sprite> camera() {
    return draw([](vv::Vector2 p) {
        const bool body = p.x > -0.85f && p.x < 0.3f && std::fabs(p.y + 0.15f) < 0.4f;
        // The triangle's point touches the body's right edge at (0.3, -0.15) and widens away from
        // it.
        const bool lens = insidePolygon({{0.3f, -0.15f}, {0.9f, 0.25f}, {0.9f, -0.55f}}, p);
        const bool reels = std::hypot(p.x + 0.55f, p.y - 0.5f) < 0.27f || std::hypot(p.x + 0.05f, p.y - 0.5f) < 0.27f;
        return body || lens || reels;
    });
}

// The shackle is the upper half of a ring centred on the body's top edge. The body takes y below
// 0.1 and the shackle 0.1 and above, so they meet without a seam.
std::shared_ptr<vv::Sprite> lock() {
    return draw([](vv::Vector2 p) {
        const bool body = std::fabs(p.x) < 0.62f && p.y > -0.85f && p.y < 0.1f;
        const float r = std::hypot(p.x, p.y - 0.1f);
        const bool shackle = p.y >= 0.1f && r < 0.48f && r > 0.3f;
        const bool keyhole = std::hypot(p.x, p.y + 0.3f) < 0.13f;
        return (body && !keyhole) || shackle;
    });
}

std::shared_ptr<vv::Sprite> arrow(bool right) {
    const float side = right ? 1.0f : -1.0f;
    return draw([side](vv::Vector2 p) {
        // Only the right arrow is described; for the left one the sample's x is mirrored. The
        // fourth point cuts the notch into the back.
        return insidePolygon({{-0.45f, 0.8f}, {0.55f, 0}, {-0.45f, -0.8f}, {-0.2f, 0}}, {p.x * side, p.y});
    });
}

std::shared_ptr<vv::Sprite> cup() {
    return draw([](vv::Vector2 p) {
        // The sides narrow from a half width of 0.5 at the rim to about 0.4 at the bottom. Below
        // 0.35 a circle rounds the bowl off as well.
        const bool bowl = p.y > -0.1f && p.y < 0.85f && std::fabs(p.x) < 0.5f - (0.85f - p.y) * 0.1f &&
                          (p.y > 0.35f || std::hypot(p.x, p.y - 0.35f) < 0.5f);
        const float handle = std::hypot(std::fabs(p.x) - 0.5f, p.y - 0.45f);
        // Taking the absolute x gives both handles from one ring, and only the part outside the
        // bowl's rim is kept.
        const bool handles = handle < 0.28f && handle > 0.14f && std::fabs(p.x) > 0.5f;
        const bool stem = std::fabs(p.x) < 0.1f && p.y > -0.6f && p.y <= -0.1f;
        const bool foot = std::fabs(p.x) < 0.45f && p.y > -0.85f && p.y <= -0.6f;
        return bowl || handles || stem || foot;
    });
}

std::shared_ptr<vv::Sprite> bust() {
    return draw([](vv::Vector2 p) {
        const bool head = std::hypot(p.x, p.y - 0.35f) < 0.38f;
        // Dividing x by 1.3 widens the circle into an ellipse. Its top is at -0.2 and the head
        // ends at -0.03, so a gap shows between them.
        const bool shoulders = p.y < -0.15f && p.y > -0.9f && std::hypot(p.x / 1.3f, p.y + 0.9f) < 0.7f;
        return head || shoulders;
    });
}

std::shared_ptr<vv::Sprite> noConnection() {
    return draw([](vv::Vector2 p) {
        // Three arcs and a dot about a point low in the square, struck through.
        const vv::Vector2 c{0, -0.6f};
        const float r = std::hypot(p.x - c.x, p.y - c.y);
        // Keeps the arcs within about 48 degrees of straight up on either side.
        const bool upward = p.y - c.y > std::fabs(p.x - c.x) * 0.9f;
        const bool arcs = upward && ((r > 0.3f && r < 0.48f) || (r > 0.66f && r < 0.84f) || (r > 1.02f && r < 1.2f));
        const bool dot = r < 0.16f;
        const bool slash = std::fabs(p.x + p.y) < 0.16f && std::fabs(p.x) < 0.85f;
        return arcs || dot || slash;
    });
}

std::shared_ptr<vv::Sprite> cross() {
    return draw([](vv::Vector2 p) {
        const bool inside = std::fabs(p.x) < 0.7f && std::fabs(p.y) < 0.7f;
        // Two diagonal bands, trimmed by the square so that the four arms end at the same
        // distance.
        return inside && (std::fabs(p.x - p.y) < 0.22f || std::fabs(p.x + p.y) < 0.22f);
    });
}

std::shared_ptr<vv::Sprite> tick() {
    return draw([](vv::Vector2 p) {
        // A short stroke down to the corner at (−0.2, −0.45), a long one up to the right.
        const bool shortStroke = p.x > -0.65f && p.x < -0.2f && std::fabs((p.y + 0.45f) + (p.x + 0.2f)) < 0.2f;
        // Starts where the short stroke stops, at x = -0.2, and climbs by 1.2 for each unit,
        // reaching about 0.63 at the right end.
        const bool longStroke = p.x >= -0.2f && p.x < 0.7f && std::fabs((p.y + 0.45f) - (p.x + 0.2f) * 1.2f) < 0.22f;
        return shortStroke || longStroke;
    });
}

std::shared_ptr<vv::Sprite> gear() {
    return draw([](vv::Vector2 p) {
        const float r = p.length();
        const float a = std::atan2(p.y, p.x);
        // One tooth in each 45 degrees, half of it solid, makes eight teeth. atan2 can be negative
        // and fmod keeps the sign, so a full turn is added first.
        const bool tooth = std::fmod(a + 2 * kPi + kPi / 8, kPi / 4) < kPi / 8;
        return r > 0.28f && (r < 0.62f || (tooth && r < 0.88f));
    });
}

namespace {
// A diagonal bar from top left to bottom right: the off form of an icon.
bool struck(vv::Vector2 p) { return std::fabs(p.x + p.y) < 0.13f && std::fabs(p.x) < 0.85f; }
} // namespace

std::shared_ptr<vv::Sprite> speaker(bool on) {
    return draw([on](vv::Vector2 p) {
        const bool box = p.x > -0.75f && p.x < -0.4f && std::fabs(p.y) < 0.25f;
        // The half height grows from 0.25 at the box to 0.79 at the mouth.
        const bool cone = p.x >= -0.4f && p.x < 0.05f && std::fabs(p.y) < 0.25f + (p.x + 0.4f) * 1.2f;
        const float r = std::hypot(p.x - 0.05f, p.y);
        const bool waves = p.x > 0.15f && std::fabs(p.y) < (p.x - 0.05f) * 1.1f &&
                           ((r > 0.3f && r < 0.42f) || (r > 0.58f && r < 0.7f));
        // The off form replaces the waves with the bar; note() keeps its whole shape and adds the
        // bar.
        return box || cone || (on ? waves : struck(p));
    });
}

std::shared_ptr<vv::Sprite> note(bool on) {
    return draw([on](vv::Vector2 p) {
        const bool head = std::hypot((p.x + 0.25f) / 1.3f, p.y + 0.5f) < 0.25f;
        const bool stem = p.x > -0.02f && p.x < 0.1f && p.y > -0.5f && p.y < 0.8f;
        const bool flag = p.x >= 0.1f && p.x < 0.55f && p.y > 0.8f - (p.x - 0.1f) * 0.9f - 0.22f && p.y < 0.8f - (p.x - 0.1f) * 0.9f;
        return head || stem || flag || (!on && struck(p));
    });
}

std::shared_ptr<vv::Sprite> avatar(bool male, int variant) {
    static const vv::Color32 kTints[] = {{120, 180, 255, 255}, {110, 210, 150, 255}, {255, 190, 90, 255},
                                         {240, 130, 180, 255}, {190, 150, 255, 255}, {255, 140, 120, 255}};
    // The first three tints are for male, the last three for the others, and variants repeat after
    // three: false with 4 gives index 3 + 1 = 4. variant must not be negative, since % keeps the
    // sign.
    const vv::Color32 tint = kTints[(male ? 0 : 3) + variant % 3];
    return draw([male](vv::Vector2 p) {
        const bool head = std::hypot(p.x, p.y - 0.3f) < 0.36f;
        const bool shoulders = p.y < -0.2f && p.y > -0.95f && std::hypot(p.x / 1.3f, p.y + 0.95f) < 0.68f;
        // Long hair falls beside the face.
        const bool hair = !male && p.y < 0.45f && p.y > -0.3f && std::fabs(p.x) > 0.3f && std::fabs(p.x) < 0.48f;
        return head || shoulders || hair;
    }, tint);
}

std::shared_ptr<vv::Sprite> medal(int place) {
    static const vv::Color32 kMetals[] = {{255, 200, 40, 255}, {200, 205, 215, 255}, {205, 125, 60, 255}};
    return draw([](vv::Vector2 p) {
        const bool disc = std::hypot(p.x, p.y + 0.25f) < 0.6f;
        // Two bands mirrored about the middle, spreading from 0.1 at y = 0.2 to 0.5 at the top
        // edge.
        const bool ribbon = p.y > 0.2f && std::fabs(std::fabs(p.x) - (p.y - 0.2f) * 0.5f - 0.1f) < 0.16f;
        // Places outside 1 to 3 take the nearest metal: 0 gives the first and 7 the third.
        return disc || ribbon;
    }, kMetals[std::clamp(place, 1, 3) - 1]);
}

} // namespace velvane::content::scenes::icons
