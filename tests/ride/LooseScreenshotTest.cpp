#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "ride/LooseScreenshot.h"

namespace velvane::ride {
namespace {

// The loss popup's picture comes from the screen capture; without a render system that is a
// screen-sized picture of the clear colour, said once in the log, never an empty popup.
TEST(LooseScreenshot, PutsTheCapturedScreenOnThePopupImage) {
    vv::LogCapture log;
    vv::Engine engine;
    vv::GameObject& popup = engine.createObject("PopupLoose");
    vv::Image& image = popup.addComponent<vv::Image>();
    LooseScreenshot& shot = popup.addComponent<LooseScreenshot>();
    shot.img = image;
    shot.TakeScreenshot();
    for (int i = 0; i < 3 && !shot.ScreenshotReady; ++i) engine.runFrame(1.0 / 60.0);

    ASSERT_TRUE(shot.ScreenshotReady);
    ASSERT_TRUE(shot.curTexture);
    EXPECT_EQ(shot.curTexture->width(), vv::Screen::width());
    EXPECT_EQ(shot.curTexture->height(), vv::Screen::height());
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->texture(), shot.curTexture);
    EXPECT_TRUE(image.preserveAspect);
    EXPECT_TRUE(log.contains("screen capture without a render system"));
    engine.shutdown();
}

} // namespace
} // namespace velvane::ride
