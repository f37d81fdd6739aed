#pragma once
// The UI kit's level pager: slides a group of side-by-side pages (this object's rect
// transform) so that one page shows. Its four animation states, triggered by name:
//   "Animation1"  page 0 -> page 1 (slides left)
//   "Animation2"  page 1 -> page 2 (slides left)
//   "Animation3"  page 2 -> page 1 (slides right)
//   "Animation4"  page 1 -> page 0 (slides right)
// Page p sits at anchoredPosition.x = homeX - p * pageWidth (canvas units). A state slides from
// wherever the group is to its page in durationSeconds of real time; playing a state while
// another runs takes over from the current position. An unknown name logs an error.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace vv {

class LevelPager : public Behaviour<LevelPager> {
public:
    static constexpr std::array<std::string_view, 4> kStates = {"Animation1", "Animation2", "Animation3", "Animation4"};

    float pageWidth = 1280;
    float homeX = 0;
    float durationSeconds = 0.35f;

    void play(std::string_view state);
    bool isPlaying(std::string_view state) const;
    bool isPlaying() const { return !m_playing.empty(); }
    // Jumps to a page (0..2) at once.
    void showPage(int page);

    void update() override;

private:
    float pageX(int page) const { return homeX - static_cast<float>(page) * pageWidth; }

    std::string m_playing;
    int m_page = 0;
    float m_fromX = 0;
    float m_elapsed = 0;
};

} // namespace vv
