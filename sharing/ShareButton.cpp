/*
 * Captures the screen, encodes it, writes it to a file and opens the share sheet, in that order,
 * because the sheet is given the file's path and not the pixels. A failure to encode or write is
 * logged and ends the routine before the sheet opens.
 */
#include "sharing/ShareButton.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Localization.h"
#include "platform/services/ShareSheet.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "ride/SessionManager.h"
#include "sharing/PoolAddresses.h"

namespace velvane::sharing {

void ShareButton::ButtonShare(bool) { startRoutine(share()); }

vv::Routine ShareButton::share() {
    // The capture has to wait for the frame to be fully drawn.
    co_await vv::endOfFrame();
    std::shared_ptr<vv::Texture2D> screen = vv::ScreenCapture::captureToTexture();
    const std::vector<std::uint8_t> png = vv::ImageCodec::encodePng(*screen);
    // The raw pixels are no longer needed once the PNG exists, so this reference is dropped before
    // the file is written.
    screen.reset();
    const auto file = vv::Folders::temporaryCachePath() / "MyVelvaneResult.png";
    const auto written = png.empty() ? vv::Result<void>(vv::fail("the screenshot could not be encoded"))
                                     : vv::writeFileAtomic(file, {reinterpret_cast<const char*>(png.data()), png.size()});
    if (!written) {
        common::gameError("share result: " + file.string() + ": " + written.reason());
        co_return;
    }
    // Levels count from 0 here and from 1 in the subject: CurLevel 4 reads as 5. Without a session
    // manager the subject says 1.
    const int level = ride::SessionManager::instance ? ride::SessionManager::instance->CurLevel : 0;
    vv::share::show(engine(), {file, vv::Localization::text("share.subject", {std::to_string(level + 1)}),
                               vv::Localization::text("share.text"), storeUrl(),
                               [](const std::string& result, const std::string& app) {
                                   common::gameLog("Share result: " + result + ", selected app: " + app);
                               },
                               picturesFolder, "sheet.open", "sheet.close"});
}

} // namespace velvane::sharing
