/*
 * Reads and writes the screen size kept in the current engine's state under a private type, with a
 * constant default for reads while no engine exists.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace vv {
namespace {

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

constexpr ScreenSize kUnset;

} // namespace

int Screen::width() { return Engine::exists() ? Engine::current().state<ScreenSize>().width : kUnset.width; }
int Screen::height() { return Engine::exists() ? Engine::current().state<ScreenSize>().height : kUnset.height; }

void Screen::setSize(int width, int height) {
    if (!Engine::exists()) return;
    ScreenSize& size = Engine::current().state<ScreenSize>();
    // A height of 0 is stored as 1, so a width-to-height ratio stays defined.
    size.width = std::max(1, width);
    size.height = std::max(1, height);
}

} // namespace vv
