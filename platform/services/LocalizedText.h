#pragma once
// Keeps the UI text of its object in the current language: it shows the text of `id` with
// `values` put in, again whenever the language changes while it is enabled, and when it is
// enabled after a change. Composed labels ("Level 3") change their values through show().
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Localization.h"

namespace vv {

class LocalizedText;
class Text;
namespace detail {
void addLabel(LocalizedText& label);
void removeLabel(LocalizedText& label);
void relabelAll(int language, unsigned tablesRead);
} // namespace detail

class LocalizedText : public Behaviour<LocalizedText> {
public:
    std::string id;
    std::vector<std::string> values;

    // Sets the id and values and writes the text at once.
    void show(std::string newId, std::vector<std::string> newValues = {});
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // A copy (a cloned template) starts unregistered, with nothing cached.
    LocalizedText() = default;
    LocalizedText(const LocalizedText& other) : Behaviour(other), id(other.id), values(other.values) {}
    LocalizedText& operator=(const LocalizedText&) = delete;

private:
    friend void detail::addLabel(LocalizedText&);
    friend void detail::relabelAll(int, unsigned);
    friend void detail::removeLabel(LocalizedText&);
    static constexpr size_t kUnregistered = static_cast<size_t>(-1);
    void write(int language, unsigned tablesRead);

    Ref<Text> m_text;
    unsigned m_readFor = 0;                // the tables' reading the texts were made from
    std::optional<std::string> m_shown[2]; // the text in each language, made when first shown
    size_t m_registered = kUnregistered;
};

// The text of `id` on `text`, kept in the current language (adds the component once).
LocalizedText& localize(Text& text, std::string id, std::vector<std::string> values = {});

} // namespace vv
