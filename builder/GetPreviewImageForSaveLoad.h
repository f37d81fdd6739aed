#pragma once
// A slot button of the save/load panel: shows the slot's picture on the image of its object
// and the slot's name, date and length in txt, or "---empty---" on black. Filled each time it
// is shown (the panel opens), so a picture just saved appears. A picture or level file that
// cannot be read is said in the text and the log, never shown half.
#include "platform/core/Component.h"

namespace vv {
class Text;
}

namespace velvane::builder {

class GetPreviewImageForSaveLoad : public vv::Behaviour<GetPreviewImageForSaveLoad> {
public:
    int index = 1;
    vv::Ref<vv::Text> txt;

    void onEnable() override;
};

} // namespace velvane::builder
