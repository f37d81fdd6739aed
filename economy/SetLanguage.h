#pragma once
// The language switch. At start it applies the stored "lang", or the localisation service's
// default when there is none; a stored name other than the two is logged once and leaves the
// service and the flags as they are (and the stored text as it is). SetLanguageByName,
// bound to the language buttons, sets the service, stores "lang" and shows the flag of the
// language; any other name changes nothing.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class GameObject;
}

namespace velvane::economy {

enum class Language { English = 0, Russian = 1 };

class SetLanguage : public vv::Behaviour<SetLanguage> {
public:
    Language CurrentLanguage = Language::English;
    vv::Ref<vv::GameObject> flag_eng, flag_rus;

    void start() override;
    void SetLanguageByName(std::string_view name);
};

} // namespace velvane::economy
