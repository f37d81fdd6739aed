#include "builder/GetPreviewImageForSaveLoad.h"

#include <filesystem>
#include <system_error>

#include "builder/levelfile/LevelFile.h"
#include "builder/levelfile/SlotPicture.h"
#include "common/GameLog.h"
#include "common/Rounding.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::builder {

void GetPreviewImageForSaveLoad::onEnable() {
    vv::Image* image = gameObject().getComponent<vv::Image>();
    const auto data = vv::Folders::persistentDataPath();
    const auto picturePath = levelfile::slotPreview(data, index);
    const auto black = [&](const std::string& text) {
        if (image) {
            image->sprite = nullptr;
            image->color = vv::Color::black();
        }
        if (txt) txt->text = text;
    };
    std::error_code ec;
    if (!std::filesystem::exists(picturePath, ec)) {
        black("\n---empty---");
        return;
    }
    const auto picture = levelfile::readSlotPicture(picturePath);
    if (!picture) {
        common::gameWarning("slot picture not shown: " + picture.reason());
        black("\n picture unreadable");
        return;
    }
    const auto level = levelfile::readFile(levelfile::slotFile(data, index), levelfile::kMaxSlotBytes);
    if (!level) {
        common::gameWarning("slot level not shown: " + level.reason());
        black("\n picture without a readable level");
        return;
    }
    if (image) {
        const std::shared_ptr<vv::Texture2D>& texture = *picture;
        image->sprite = vv::Sprite::create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                           {0, 0});
        image->preserveAspect = true;
        image->color = vv::Color::white();
    }
    if (txt)
        txt->text = "Name: MyLevel" + std::to_string(index) + "\n Date: " + level->Date +
                    "\n Distance: " + common::concat(level->Length);
}

} // namespace velvane::builder
