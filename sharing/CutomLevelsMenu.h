#pragma once
// The community menu: the level pool's list, then strictly one level after another its file
// and its picture and its measure, one button per level that is a level (a name whose file fails is logged and
// gets neither button nor record, so button k plays record k). The first button is the
// template "Level0" itself, hidden until it is filled; the others are its clones "Level<k>" under
// the content, which grows 200 units per listed level. The progress shows "k / n"; the message
// says when the pool cannot be reached or lists nothing. A child "Difficulty" of a button shows
// the pool's mark of its level (DifficultyMark.h); without a measure it stays hidden, logged. Once all are done, the carrier (tag
// "lvl") gets the records. Timed routines on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Image;
class Slider;
class Text;
class Texture2D;
class WebRequest;
} // namespace vv

namespace velvane::sharing {

class CutomLevelsMenu : public vv::Behaviour<CutomLevelsMenu> {
public:
    std::string URL_GetLevelsName, URL_Levels, URL_Previews;
    vv::Ref<vv::GameObject> LevelUITemplate;
    vv::Ref<vv::GameObject> parentContent;
    std::vector<std::string> Levels_names;
    std::vector<vv::Ref<vv::Image>> previews_imgs;
    std::vector<std::shared_ptr<vv::Texture2D>> previews;
    std::vector<common::CustomLevel> CustomLevels;
    std::vector<std::string> proofAddresses; // each level's address + ".proof", index for index
    bool JsonDownloaded = false;
    int levelsCount = 0;
    int curButton = 0;
    bool createButtonFinished = false;
    // Ours: the progress bar with its "k / n", and the line for an empty or unreachable pool.
    vv::Ref<vv::Slider> progress;
    vv::Ref<vv::Text> progressText, message;
    // The longest list taken; the names past it are logged and left.
    static constexpr int kMaxLevels = 1000;

    void start() override;
    void CreateLevelButton(const std::string& name, const std::string& date, const std::string& length,
                           const std::string& previewURL);

private:
    vv::Routine menu();
    vv::Routine download();
    vv::Routine picture(std::string url);
    void showProgress(int done);
    void say(const char* id);
    void showMark(const vv::WebRequest& measure);

    std::string m_measureAddress;
    vv::Ref<vv::GameObject> m_button;
};

} // namespace velvane::sharing
