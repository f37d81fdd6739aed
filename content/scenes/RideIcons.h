#pragma once
// Small white pictures for the ride's HUD and popups, drawn in code (tint them through the
// image's colour): a five-pointed star, a heart, a coin, a bolt (the rocket's power) and the
// pause sign, a film camera (the road's preview again); for the menus a padlock, an arrow
// (pointing right or left), a cup (the ranking), a bust (the account) and a struck-through
// wireless sign (no network), the close cross; for the settings a gear, a speaker and a
// note (each with an off form, struck through). Each call
// rasterises a new 64x64 texture with smooth edges.
#include <memory>

namespace vv {
class Sprite;
}

namespace velvane::content::scenes::icons {

std::shared_ptr<vv::Sprite> star();
std::shared_ptr<vv::Sprite> heart();
std::shared_ptr<vv::Sprite> coin();
std::shared_ptr<vv::Sprite> bolt();
std::shared_ptr<vv::Sprite> pause();
std::shared_ptr<vv::Sprite> camera();
std::shared_ptr<vv::Sprite> lock();
std::shared_ptr<vv::Sprite> arrow(bool right);
std::shared_ptr<vv::Sprite> cup();
std::shared_ptr<vv::Sprite> bust();
std::shared_ptr<vv::Sprite> noConnection();
std::shared_ptr<vv::Sprite> cross();
std::shared_ptr<vv::Sprite> tick();
std::shared_ptr<vv::Sprite> gear();
std::shared_ptr<vv::Sprite> speaker(bool on);
std::shared_ptr<vv::Sprite> note(bool on);
// Coloured pictures, shown untinted: a player's avatar (one of three colours, the female ones
// with long hair) and the medal of place 1, 2 or 3 (gold, silver, bronze).
std::shared_ptr<vv::Sprite> avatar(bool male, int variant);
std::shared_ptr<vv::Sprite> medal(int place);

} // namespace velvane::content::scenes::icons
