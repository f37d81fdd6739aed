#pragma once
// The UI kit's level pager: slides a group of side-by-side pages (this object's rect
// transform) so that one page shows. Its pages and its animation states are data: pageCount
// pages, and turns naming each state and the page it slides to. The level menu's three pages:
//   pageCount = 3;
//   turns = {{"Animation1", 1}, {"Animation2", 2}, {"Animation3", 1}, {"Animation4", 0}};
// Page p sits at anchoredPosition.x = homeX - p * pageWidth (canvas units). A state slides from
// wherever the group is to its page in durationSeconds of real time; playing a state while
// another runs takes over from the current position. An unknown name logs an error; pages
// outside 0..pageCount-1 are taken as the nearest page.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace vv {

class LevelPager : public Behaviour<LevelPager> {
public:
    struct Turn {
        std::string state; // the animation state's name, as play() takes it
        int page = 0;      // the page it slides to
    };

    int pageCount = 1;
    std::vector<Turn> turns;
    float pageWidth = 1280;
    float homeX = 0;
    float durationSeconds = 0.35f;

    void play(std::string_view state);
    bool isPlaying(std::string_view state) const;
    bool isPlaying() const { return !m_playing.empty(); }
    // Jumps to a page at once.
    void showPage(int page);

    void update() override;

private:
    int clampedPage(int page) const;
    float pageX(int page) const { return homeX - static_cast<float>(page) * pageWidth; }

    std::string m_playing;
    int m_page = 0;
    float m_fromX = 0;
    float m_elapsed = 0;
};

} // namespace vv
