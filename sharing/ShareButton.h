#pragma once
// The win popup's Share: once the frame is drawn, the whole screen as a PNG in the cache
// folder's MyVelvaneResult.png (replacing the last one), handed to the share sheet with the
// subject "share.subject" ("Level <n> completed!"), the text "share.text" ("Velvane game") in
// the current language and the store page, the copy going to the pictures' sub-folder
// picturesFolder; the sheet's answer is logged as
// "Share result: <result>, selected app: <app>". Main thread.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace velvane::sharing {

class ShareButton : public vv::Behaviour<ShareButton> {
public:
    std::string picturesFolder;

    // The flag is not used.
    void ButtonShare(bool win);

private:
    vv::Routine share();
};

} // namespace velvane::sharing
