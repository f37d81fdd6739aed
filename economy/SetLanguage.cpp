/*
 * Picks a language name at start and hands it to SetLanguageByName, the only place here that
 * changes the service, the stored name, CurrentLanguage and the flags. That keeps the four in
 * agreement.
 */
#include "economy/SetLanguage.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/services/Localization.h"

namespace velvane::economy {

using common::Profile;
using vv::Localization;

void SetLanguage::start() {
    const std::optional<std::string> stored = Profile::lang();
    if (!stored) {
        // The default goes the same way as a button press, so it is stored too and the next start
        // finds it.
        SetLanguageByName(Localization::defaultLanguage());
        return;
    }
    if (*stored != Localization::kEnglish && *stored != Localization::kRussian) {
        common::gameWarning("stored lang \"" + *stored + "\" is no language; the default stays");
        return;
    }
    SetLanguageByName(*stored);
}

void SetLanguage::SetLanguageByName(std::string_view name) {
    const bool english = name == Localization::kEnglish;
    // Returns before the first write, so an unknown name cannot leave the service and the stored
    // name apart.
    if (!english && name != Localization::kRussian) return;
    Localization::setLanguage(name);
    Profile::set(common::keys::lang, name);
    CurrentLanguage = english ? Language::English : Language::Russian;
    if (flag_eng) flag_eng->setActive(english);
    if (flag_rus) flag_rus->setActive(!english);
}

} // namespace velvane::economy
