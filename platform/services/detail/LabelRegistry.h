#pragma once
// The labels of this thread's engine that follow the language while enabled, relabelled in one
// pass when it changes (no per-label listener to copy and check). A relabel writes texts only: nothing enables,
// disables or destroys a label during the pass.
namespace vv {
class LocalizedText;
}

namespace vv::detail {

void addLabel(LocalizedText& label);
void removeLabel(LocalizedText& label);
// language: Localization::languageIndex(); tablesRead: Localization::tablesRead().
void relabelAll(int language, unsigned tablesRead);

} // namespace vv::detail
