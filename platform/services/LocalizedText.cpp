#include "platform/services/LocalizedText.h"

#include "platform/core/GameObject.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace vv {

void LocalizedText::show(std::string newId, std::vector<std::string> newValues) {
    id = std::move(newId);
    values = std::move(newValues);
    refresh();
}

void LocalizedText::refresh() {
    if (Text* text = gameObject().getComponent<Text>()) text->text = Localization::text(id, values);
}

void LocalizedText::onEnable() {
    refresh();
    m_languageChanged = Localization::changed().subscribe([this] { refresh(); });
}

void LocalizedText::onDisable() { m_languageChanged.reset(); }

LocalizedText& localize(Text& text, std::string id, std::vector<std::string> values) {
    LocalizedText* l = text.gameObject().getComponent<LocalizedText>();
    if (!l) l = &text.gameObject().addComponent<LocalizedText>();
    l->show(std::move(id), std::move(values));
    return *l;
}

} // namespace vv
