/*
 * Finds the object tagged "lvl" once at start and keeps it in temp, then writes the chosen level's
 * author into the Text on its own object, if there is one. GetAuthorName reads temp, so before
 * start has run it gives "".
 */
#include "sharing/AuthorNameLevel.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "ride/levelSelected.h"

namespace velvane::sharing {

void AuthorNameLevel::start() {
    temp = engine().findWithTag("lvl");
    const std::string name = GetAuthorName();
    if (vv::Text* text = gameObject().getComponent<vv::Text>()) text->text = "\n" + name;
    common::gameLog("Author - " + name);
}

std::string AuthorNameLevel::GetAuthorName() const {
    const ride::levelSelected* carried = temp ? temp->getComponent<ride::levelSelected>() : nullptr;
    if (!carried || carried->level < 0 || carried->level >= static_cast<int>(carried->CustomLevels.size())) return "";
    return carried->CustomLevels[static_cast<size_t>(carried->level)].AuthorName;
}

} // namespace velvane::sharing
