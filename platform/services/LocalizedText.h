#pragma once
// Keeps the UI text of its object in the current language: it shows the text of `id` with
// `values` put in, again whenever the language changes while it is enabled, and when it is
// enabled after a change. Composed labels ("Level 3") change their values through show().
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace vv {

class Text;

class LocalizedText : public Behaviour<LocalizedText> {
public:
    std::string id;
    std::vector<std::string> values;

    // Sets the id and values and writes the text at once.
    void show(std::string newId, std::vector<std::string> newValues = {});
    void refresh();

    void onEnable() override;
    void onDisable() override;

private:
    Subscription m_languageChanged;
};

// The text of `id` on `text`, kept in the current language (adds the component once).
LocalizedText& localize(Text& text, std::string id, std::vector<std::string> values = {});

} // namespace vv
