/*
 * Fetches the listed level files one after another into the QuickSave folder, then reads each back
 * by name and builds it as an inactive object. run joins the two halves by waiting for
 * JsonDownloaded before FillLevels. Levels_names is shared by both: a name whose download failed
 * stays in it and is still tried when loading.
 */
#include "sharing/LoadCustomLevels.h"

#include "builder/levelfile/KeyedLevelFile.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/net/Forms.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "sharing/CutomLevelsMenu.h"
#include "sharing/PlaceModules.h"
#include "sharing/PoolReplies.h"

namespace velvane::sharing {
namespace {

constexpr std::size_t kMaxListBytes = 256u << 10, kMaxLevelBytes = 1u << 20;

} // namespace

void LoadCustomLevels::start() { startRoutine(run()); }

vv::Routine LoadCustomLevels::run() {
    startRoutine(download());
    co_await vv::until([this] { return JsonDownloaded; });
    FillLevels();
}

vv::Routine LoadCustomLevels::download() {
    auto list = vv::WebRequest::get(URL_GetLevelsName, kMaxListBytes);
    co_await vv::until([r = list.get()] { return r->isDone(); });
    if (!list->succeeded()) common::gameError("community shelf: the level list failed: " + list->errorText());
    Levels_names = list->succeeded() ? splitList(list->text()) : std::vector<std::string>{};
    list.reset();
    if (Levels_names.size() > static_cast<size_t>(CutomLevelsMenu::kMaxLevels)) Levels_names.resize(CutomLevelsMenu::kMaxLevels);
    for (const std::string& name : Levels_names) {
        // The name comes from the server and becomes part of a path below, so it is checked before
        // anything is requested or written.
        if (!isStorableLevelName(name)) {
            common::gameWarning("community shelf: not a level file name, skipped: " + name.substr(0, 120));
            continue;
        }
        const std::string address = URL_Levels + vv::percentEncode(name);
        common::gameLog(address);
        auto file = vv::WebRequest::get(address, kMaxLevelBytes);
        co_await vv::until([r = file.get()] { return r->isDone(); });
        if (!file->succeeded()) {
            common::gameError("community shelf: " + address + ": " + file->errorText());
            continue;
        }
        const auto path = vv::Folders::persistentDataPath() / "QuickSave" / name;
        // The reply is stored as received; whether it is a level shows only when LoadLevel reads
        // it. A failed write is logged and the loop goes on.
        if (auto written = vv::writeFileAtomic(path, file->text()); !written)
            common::gameError("community shelf: " + path.string() + ": " + written.reason());
    }
    // Set even when every download failed, since run would otherwise wait for good.
    JsonDownloaded = true;
}

void LoadCustomLevels::FillLevels() {
    for (int i = 0; i < static_cast<int>(Levels_names.size()); ++i) LoadLevel(i);
}

// Levels gains an entry only for a level that loads, so its indexes can differ from those of
// Levels_names: if the second of three names fails, the third becomes Levels[1].
void LoadCustomLevels::LoadLevel(int index) {
    if (index < 0 || index >= static_cast<int>(Levels_names.size())) return;
    const std::string& name = Levels_names[static_cast<size_t>(index)];
    // Checked again because download skips such names without taking them out of the list.
    if (!isStorableLevelName(name)) return;
    const std::string root = withoutJson(name);
    const auto level = builder::levelfile::readKeyedLevel(vv::Folders::persistentDataPath(), root);
    if (!level) {
        common::gameError("community shelf: " + root + " is skipped: " + level.reason());
        return;
    }
    vv::GameObject& object = engine().createObject(root);
    placeModules(engine(), *level, modules, object);
    if (Level_tr) object.setParent(Level_tr.get(), true);
    Levels.emplace_back(object);
    object.setActive(false);
}

int LoadCustomLevels::FindModuleByName(const std::string& name) const { return findModuleByName(modules, name); }

} // namespace velvane::sharing
