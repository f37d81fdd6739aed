/*
 * Fills one save slot's button from two files, the picture and the level, each time the component
 * is enabled. The checks run in a fixed order (no picture, unreadable picture, unreadable level),
 * and the first that fails blanks the image, sets its own message and ends the method. The sprite
 * and caption are set only after both files have been read.
 */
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
#include "platform/services/LocalizedText.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::builder {

void GetPreviewImageForSaveLoad::onEnable() {
    vv::Image* image = gameObject().getComponent<vv::Image>();
    const auto data = vv::Folders::persistentDataPath();
    const auto picturePath = levelfile::slotPreview(data, index);
    // Drops the old sprite as well as setting black, since an earlier enable may have left a
    // picture there.
    const auto black = [&](const char* id) {
        if (image) {
            image->sprite = nullptr;
            image->color = vv::Color::black();
        }
        if (txt) vv::localize(*txt, id);
    };
    // With an error_code, exists does not throw; a failed query returns false, so that slot is
    // reported as empty.
    std::error_code ec;
    if (!std::filesystem::exists(picturePath, ec)) {
        black("builder.slot_empty");
        return;
    }
    const auto picture = levelfile::readSlotPicture(picturePath);
    if (!picture) {
        common::gameWarning("slot picture not shown: " + picture.reason());
        black("builder.slot_unreadable");
        return;
    }
    const auto level = levelfile::readFile(levelfile::slotFile(data, index), levelfile::kMaxSlotBytes);
    if (!level) {
        common::gameWarning("slot level not shown: " + level.reason());
        black("builder.slot_no_level");
        return;
    }
    if (image) {
        const std::shared_ptr<vv::Texture2D>& texture = *picture;
        image->sprite = vv::Sprite::create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                           {0, 0});
        image->preserveAspect = true;
        // White undoes the black that an earlier empty or unreadable fill left on the image.
        image->color = vv::Color::white();
    }
    if (txt) vv::localize(*txt, "builder.slot", {std::to_string(index), level->Date, common::concat(level->Length)});
}

} // namespace velvane::builder
