/*
 * Sends the current slot's level to the pool after three gates: no upload running, no share yet
 * today, and the requirements met. The routine asks for the pool's count, names the level from it,
 * reads the slot file, starts the picture and posts the form, showing a status label as it goes.
 * m_uploading is set before the routine starts and has to be cleared on each way out of it, or
 * later presses would only show "wait". The panel is closed by update, not by the routine.
 */
#include "sharing/SendEmailJson.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "builder/BuilderManager.h"
#include "builder/ShareReport.h"
#include "builder/levelfile/LevelFile.h"
#include "common/DayStamp.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Image.h"
#include "sharing/PoolAddresses.h"
#include "sharing/PoolReplies.h"
#include "sharing/PreviewCustomLevels.h"

namespace velvane::sharing {
namespace {

// The slot's file as it is on disk, or "" (logged) when it is no regular file or too large.
std::string readSlot(int slot) {
    const auto path = builder::levelfile::slotFile(vv::Folders::persistentDataPath(), slot);
    struct stat info {};
    // Kind and size are checked before the file is opened, so a folder or an oversized file is
    // never read into memory.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > builder::levelfile::kMaxSlotBytes) {
        common::gameError("share: no level file to send at " + path.string());
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return "";
    return text.str();
}

} // namespace

void SendEmailJson::update() {
    // Time runs only while the panel is up, and a change of label does not restart it: with 3
    // seconds, a "done" that replaces "wait" after 2 has about 1 left.
    if (!panel || !panel->activeSelf()) return;
    timer += engine().time().deltaTime;
    if (timer <= time_wait) return;
    panel->setActive(false);
    for (vv::GameObject* label : {wait.get(), done.get(), error.get(), notready.get(), notfit.get()})
        if (label) label->setActive(false);
    timer = 0;
}

void SendEmailJson::sendEmail() {
    if (m_uploading) {
        showLabel("wait");
        return;
    }
    // The day is checked before the level, so after today's share even an unfit level gets
    // "notready".
    if (!SendDateAllowed()) {
        showLabel("notready");
        return;
    }
    if (GetFitRequirements()) {
        // The panel's icons and bounds show what was met, not blanks, beside the upload's label.
        SetStatusRequirements();
        m_uploading = true;
        startRoutine(uploadRoutine());
        return;
    }
    SetStatusRequirements();
    showLabel("notfit");
}

void SendEmailJson::showLabel(const std::string& status) {
    if (panel) panel->setActive(true);
    const std::pair<const char*, vv::GameObject*> labels[] = {
        {"error", error.get()}, {"wait", wait.get()}, {"done", done.get()}, {"notready", notready.get()}, {"notfit", notfit.get()}};
    // All labels go off before the match goes on, so no two show together; an unknown status
    // leaves the panel up without a label.
    for (const auto& [name, label] : labels)
        if (label) label->setActive(false);
    for (const auto& [name, label] : labels)
        if (label && status == name) label->setActive(true);
}

// Only a stamp equal to today's blocks sharing; the two are not compared as earlier or later.
bool SendEmailJson::SendDateAllowed() const { return common::todayStamp() != common::Profile::lastShareLevelDate(); }

void SendEmailJson::SetSendDate() { common::Profile::set(common::keys::lastShareLevelDate, common::todayStamp()); }

bool SendEmailJson::GetFitRequirements() const {
    // Without a builder manager the level counts as unfit.
    return BM && BM->isFinishPlaced() && BM->isCoinsEnough() && BM->isPowerEnough() && BM->isModulesEnough();
}

void SendEmailJson::SetStatusRequirements() {
    if (report) report->SetStatusRequirements();
    // Every icon starts as unmet, so those whose requirement fails, or all of them without a
    // manager, need no further step.
    for (const vv::Ref<vv::Image>& icon : requirementsImages)
        if (icon) icon->sprite = spriteNO;
    if (!BM) return;
    // The order must match requirementsImages: finish, coins, power, modules.
    const bool met[] = {BM->isFinishPlaced(), BM->isCoinsEnough(), BM->isPowerEnough(), BM->isModulesEnough()};
    for (size_t i = 0; i < requirementsImages.size(); ++i)
        if (met[i] && requirementsImages[i]) requirementsImages[i]->sprite = spriteOK;
}

vv::Routine SendEmailJson::uploadRoutine() {
    // Noted before the first wait, so changing slots while the count is fetched does not change
    // which file is sent.
    if (BM) cur_level_indx = BM->cur_level_indx;
    auto count = vv::WebRequest::get(countUrl());
    co_await vv::until([r = count.get()] { return r->isDone(); });
    // A reply that is no plain number ends the same way as a failed request; only the logged text
    // differs.
    const std::optional<long long> c = count->succeeded() ? parseCount(count->text()) : std::nullopt;
    if (!c) {
        common::gameError(count->succeeded() ? "share: the level count is no number: " + count->text().substr(0, 80)
                                             : "share: the level count failed: " + count->errorText());
        showLabel("error");
        m_uploading = false;
        co_return;
    }
    // A count of 41 gives 42, used for both the level's and the picture's name so that they match.
    const std::string n = std::to_string(*c + 1);
    const std::string level = readSlot(cur_level_indx);
    // An empty file and a refused one both arrive as "" and stop here, before the picture or the
    // form is sent.
    if (level.empty()) {
        showLabel("error");
        m_uploading = false;
        co_return;
    }
    // Runs alongside the post and is not waited for; a failed picture does not change the label
    // shown for the level.
    if (auto* preview = gameObject().getComponent<PreviewCustomLevels>()) preview->MakePreview("CustomLevel" + n, true);
    const std::vector<vv::WebRequest::Header> form = {{"name", "CustomLevel" + n + ".json"}, {"Data", level}};
    common::gameLog("form created ");
    showLabel("wait");
    auto post = vv::WebRequest::postForm(uploadUrl(), form);
    common::gameLog("www created");
    co_await vv::until([r = post.get()] { return r->isDone(); });
    common::gameLog("after yield w");
    if (!post->succeeded()) {
        showLabel("error");
        common::gameError(post->errorText());
    } else {
        showLabel("done");
        // Stamped only after the post succeeds, so a failed upload does not use up the day's
        // share.
        SetSendDate();
    }
    m_uploading = false;
}

} // namespace velvane::sharing
