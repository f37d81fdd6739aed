/*
 * Runs as a chain of routines that hand over through flags: menu starts download and waits for
 * JsonDownloaded, download calls CreateLevelButton for each level it could read, and that starts
 * picture, which sets createButtonFinished so download can go on. Only one button is in work at a
 * time, which is why curButton, m_button and m_measureAddress can be plain shared members.
 * CustomLevels and proofAddresses grow together and must stay index for index.
 */
#include "sharing/CutomLevelsMenu.h"

#include <sstream>

#include "builder/levelfile/LevelFile.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/net/Forms.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/levelSelected.h"
#include "sharing/DifficultyMark.h"
#include "sharing/PictureHeader.h"
#include "sharing/PoolReplies.h"

namespace velvane::sharing {
namespace {

// One row's height, used both for the content's size and for each clone's offset; the two must
// agree or the last rows fall outside the content.
constexpr float kButtonHeight = 200;
// A list of kMaxLevels names of 100 bytes fits; a level as the pool keeps it (256 KiB) with room;
// a picture as the pool takes it.
constexpr std::size_t kMaxListBytes = 256u << 10, kMaxLevelBytes = 1u << 20, kMaxPictureBytes = 4u << 20,
                      kMaxMeasureBytes = 16u << 10;

// A stream drops trailing zeros: 12.5 gives "12.5", where std::to_string would give "12.500000".
std::string plainNumber(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// Null both for a missing child and for a child without a Text, so one test at the caller covers
// either.
vv::Text* textOf(vv::GameObject& button, size_t child) {
    return child < button.childCount() ? button.child(child).getComponent<vv::Text>() : nullptr;
}

} // namespace

void CutomLevelsMenu::start() {
    // An empty menu shows no pressable template.
    if (LevelUITemplate) LevelUITemplate->setActive(false);
    startRoutine(menu());
}

vv::Routine CutomLevelsMenu::menu() {
    startRoutine(download());
    co_await vv::until([this] { return JsonDownloaded; });
    // Looked up after the wait rather than held across it, as the downloads span many frames and
    // the object could be gone by then.
    vv::GameObject* carrier = engine().findWithTag("lvl");
    if (ride::levelSelected* carried = carrier ? carrier->getComponent<ride::levelSelected>() : nullptr) {
        carried->CustomLevels = CustomLevels;
        carried->proofAddresses = proofAddresses;
    } else {
        common::gameLog("level script NOT find");
    }
}

vv::Routine CutomLevelsMenu::download() {
    auto list = vv::WebRequest::get(URL_GetLevelsName, kMaxListBytes);
    co_await vv::until([r = list.get()] { return r->isDone(); });
    if (!list->succeeded()) common::gameError("community: the level list failed: " + list->errorText());
    // A failed list goes on as an empty one: the loop below does nothing and JsonDownloaded is
    // still set, without which menu would wait for good.
    Levels_names = list->succeeded() ? splitList(list->text()) : std::vector<std::string>{};
    if (Levels_names.size() > static_cast<size_t>(kMaxLevels)) {
        common::gameWarning(common::concat("community: the list names ", Levels_names.size(), " levels; the first ",
                                           kMaxLevels, " are shown"));
        Levels_names.resize(kMaxLevels);
    }
    levelsCount = static_cast<int>(Levels_names.size());
    // Sized for every listed name, though a skipped level makes no button. Slots are filled by
    // curButton, not by i: if the second of three names fails, the third becomes button 1 with
    // record 1 and the last slot stays empty.
    previews_imgs.assign(Levels_names.size(), {});
    previews.assign(Levels_names.size(), nullptr);
    if (auto* content = parentContent ? parentContent->getComponent<vv::RectTransform>() : nullptr)
        content->sizeDelta.y = static_cast<float>(levelsCount) * kButtonHeight;
    if (!list->succeeded())
        say("community.unreachable");
    else if (levelsCount == 0)
        say("community.empty");
    list.reset();
    showProgress(0);
    for (int i = 0; i < levelsCount; ++i) {
        const std::string& name = Levels_names[static_cast<size_t>(i)];
        const std::string address = URL_Levels + vv::percentEncode(name);
        common::gameLog(address);
        auto file = vv::WebRequest::get(address, kMaxLevelBytes);
        co_await vv::until([r = file.get()] { return r->isDone(); });
        // A failed request is turned into the same Result as a file that does not parse, so both
        // are logged and skipped in one place.
        auto level = file->succeeded() ? builder::levelfile::fromJson(file->text())
                                       : vv::Result<common::CustomLevel>(vv::fail(file->errorText()));
        file.reset();
        if (!level) {
            common::gameError("community: " + address + " is skipped: " + level.reason());
            // Skipped levels count as done too, so the bar still reaches its end.
            showProgress(i + 1);
            continue;
        }
        CustomLevels.push_back(std::move(level).value());
        proofAddresses.push_back(address + ".proof");
        // Refers into the vector, so it must not be used after the next push_back, which may move
        // the records.
        const common::CustomLevel& record = CustomLevels.back();
        const std::string pictureAddress = URL_Previews + vv::percentEncode(withoutJson(name)) + ".jpg";
        common::gameLog("getting image - " + pictureAddress);
        // Must be set before CreateLevelButton, because the picture routine started there reads it
        // for the measure.
        m_measureAddress = address + ".meta.json";
        CreateLevelButton(record.AuthorName, record.Date, plainNumber(record.Length), pictureAddress);
        // CreateLevelButton has set the flag to false first, so this cannot pass on the value left
        // by the level before.
        co_await vv::until([this] { return createButtonFinished; });
        showProgress(i + 1);
    }
    JsonDownloaded = true;
}

// Fills in the texts at once and leaves the picture and the mark to the picture routine. Without a
// template or a free slot it reports itself finished straight away, so download does not hang.
// curButton moves on only when picture ends.
void CutomLevelsMenu::CreateLevelButton(const std::string& name, const std::string& date, const std::string& length,
                                        const std::string& previewURL) {
    createButtonFinished = false;
    if (!LevelUITemplate || curButton >= static_cast<int>(previews_imgs.size())) {
        createButtonFinished = true;
        return;
    }
    vv::GameObject* button = LevelUITemplate.get();
    if (curButton == 0) {
        button->setActive(true);
    } else {
        button = &engine().instantiate(*LevelUITemplate, parentContent ? parentContent.get() : LevelUITemplate->parent());
        button->setName("Level" + std::to_string(curButton));
        // A clone starts at the template's position, so the offset is counted from there: button 2
        // sits 400 below button 0.
        if (auto* rect = button->getComponent<vv::RectTransform>())
            rect->anchoredPosition.y -= static_cast<float>(curButton) * kButtonHeight;
    }
    // The children's order differs from the parameters': child 1 shows the name, child 2 the
    // length, child 3 the date.
    const std::string texts[] = {name, length, date};
    for (size_t k = 0; k < 3; ++k)
        if (vv::Text* text = textOf(*button, k + 1)) text->text = texts[k];
    vv::Image* image = button->childCount() > 4 ? button->child(4).getComponent<vv::Image>() : nullptr;
    // A clone starts without the template's picture: a level without one shows none.
    if (image && curButton > 0) {
        image->sprite = nullptr;
        image->color = vv::Color::black();
    }
    previews_imgs[static_cast<size_t>(curButton)] = image;
    // A clone starts without the template's mark: a level without a measure shows none.
    if (vv::GameObject* mark = button->find("Difficulty")) mark->setActive(false);
    m_button = button;
    startRoutine(picture(previewURL));
}

vv::Routine CutomLevelsMenu::picture(std::string url) {
    auto request = vv::WebRequest::get(url, kMaxPictureBytes);
    co_await vv::until([r = request.get()] { return r->isDone(); });
    // Read after the wait, yet still this button's index, since curButton is raised only at the
    // end of this routine.
    const size_t k = static_cast<size_t>(curButton);
    if (!request->succeeded()) {
        // A picture that fails is only logged; the routine goes on to the measure, because
        // download waits for the flag set at the end.
        common::gameError(request->errorText());
    } else if (request->contentType().rfind("image/", 0) != 0) {
        // rfind from position 0 is a prefix test, so "image/jpeg" passes while a web page sent
        // with a success status ends here.
        common::gameError("community: " + url + " is no picture (" + request->contentType() + ")");
    } else {
        const std::string& bytes = request->text();
        auto decoded = decodePoolPicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (!decoded) {
            common::gameError("community: " + url + ": " + decoded.reason());
        } else {
            previews[k] = std::move(decoded).value();
            previews[k]->apply();
            if (vv::Image* image = previews_imgs[k].get()) {
                image->sprite = vv::Sprite::create(
                    previews[k], {0, 0, static_cast<float>(previews[k]->width()), static_cast<float>(previews[k]->height())},
                    {0, 0});
                image->preserveAspect = true;
                image->color = vv::Color::white(); // the placeholder's tint would darken it
            }
        }
    }
    // Lets go of the picture's bytes, up to 4 MiB, before the next request.
    request.reset();
    auto measure = vv::WebRequest::get(m_measureAddress, kMaxMeasureBytes);
    co_await vv::until([r = measure.get()] { return r->isDone(); });
    showMark(*measure);
    // Nothing suspends between the flag and the counter, so download sees both changed when it
    // resumes.
    createButtonFinished = true;
    ++curButton;
}

void CutomLevelsMenu::showMark(const vv::WebRequest& measure) {
    auto mark = measure.succeeded() ? parseDifficultyMark(measure.text()) : vv::Result<int>(vv::fail(measure.errorText()));
    if (!mark) {
        common::gameWarning("community: " + m_measureAddress + " gives no mark: " + mark.reason());
        return;
    }
    vv::GameObject* field = m_button ? m_button->find("Difficulty") : nullptr;
    vv::Text* text = field ? field->getComponent<vv::Text>() : nullptr;
    if (!text) return;
    vv::localize(*text, "community.difficulty", {markCircles(*mark)});
    field->setActive(true);
}

// The maximum is at least 1, so an empty list gives a range from 0 to 1 and the text "0 / 0".
// levelsCount must be set before the first call.
void CutomLevelsMenu::showProgress(int done) {
    if (progress) {
        progress->setMaxValue(static_cast<float>(std::max(levelsCount, 1)));
        progress->setValueWithoutNotify(static_cast<float>(done));
    }
    if (progressText) progressText->text = std::to_string(done) + " / " + std::to_string(levelsCount);
}

void CutomLevelsMenu::say(const char* id) {
    if (!message) return;
    vv::localize(*message, id);
    message->gameObject().setActive(true);
}

} // namespace velvane::sharing
