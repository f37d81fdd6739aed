/*
 * Writes localized text into UI Text components and keeps a per-thread list of the enabled labels,
 * so that a language change can rewrite them all. Enabling a label refreshes it and adds it to the
 * list; disabling or destroying it takes it out. Each label caches one finished string per
 * language, dropped when its id or values change through show() or when the tables' count moves
 * on.
 */
#include "platform/services/LocalizedText.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/services/Localization.h"
#include "platform/services/detail/LabelRegistry.h"
#include "platform/ui/Text.h"

namespace vv {
namespace detail {
namespace {
// Per thread, as the engines whose labels they are.
std::vector<LocalizedText*>& labels() {
    thread_local std::vector<LocalizedText*> all;
    return all;
}
} // namespace

void addLabel(LocalizedText& label) {
    label.m_registered = labels().size();
    labels().push_back(&label);
}

void removeLabel(LocalizedText& label) {
    auto& all = labels();
    const size_t at = label.m_registered;
    // The last label moves into the gap and learns its new place, so removal needs no search but
    // does not keep the order. When the label is itself the last, it is assigned to itself, which
    // is why its own mark is cleared only at the end.
    all[at] = all.back();
    all[at]->m_registered = at;
    all.pop_back();
    label.m_registered = LocalizedText::kUnregistered;
}

void relabelAll(int language, unsigned tablesRead) {
    for (LocalizedText* label : labels()) label->write(language, tablesRead);
}

} // namespace detail

void LocalizedText::show(std::string newId, std::vector<std::string> newValues) {
    id = std::move(newId);
    values = std::move(newValues);
    // Without this the old strings would be shown again; assigning id or values directly does not
    // clear them.
    m_shown[0].reset();
    m_shown[1].reset();
    refresh();
}

void LocalizedText::refresh() { write(Localization::languageIndex(), Localization::tablesRead()); }

void LocalizedText::write(int language, unsigned tablesRead) {
    Text* text = m_text.get();
    if (!text) {
        m_text = gameObject().getComponent<Text>();
        text = m_text.get();
        // Nothing is cached yet, so a Text added later is found by the next write.
        if (!text) return;
    }
    if (m_readFor != tablesRead) {
        m_readFor = tablesRead;
        m_shown[0].reset();
        m_shown[1].reset();
    }
    std::optional<std::string>& shown = m_shown[language];
    if (!shown) {
        const Localization::Pattern pattern = Localization::pattern(id);
        shown = !pattern.text ? id : pattern.plain ? *pattern.text : formatText(*pattern.text, values, pattern.rule);
    }
    text->text = *shown;
}

void LocalizedText::onEnable() {
    // The language may have changed while the label was off the list.
    refresh();
    detail::addLabel(*this);
}

void LocalizedText::onDisable() {
    if (m_registered != kUnregistered) detail::removeLabel(*this);
}

// The list holds raw pointers, so a label must leave it before it dies; if it was already
// disabled, this does nothing.
void LocalizedText::onDestroy() { onDisable(); }

LocalizedText& localize(Text& text, std::string id, std::vector<std::string> values) {
    LocalizedText* l = text.gameObject().getComponent<LocalizedText>();
    if (!l) l = &text.gameObject().addComponent<LocalizedText>();
    l->show(std::move(id), std::move(values));
    return *l;
}

} // namespace vv
