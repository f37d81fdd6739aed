/*
 * Rebuilds a level in the builder scene from a record. LoadLevel reads a slot's file and hands it
 * to LoadRecord, which clears the old pieces, resets the counters and replays the record through
 * the builder manager's own choose-and-add calls. The previews are redrawn by a routine at the end
 * of the frame.
 */
#include "builder/LoadJsonLevel.h"

#include "builder/BuilderManager.h"
#include "builder/ModuleNames.h"
#include "builder/levelfile/LevelFile.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/storage/Folders.h"
#include "snapping/InGameSnappable.h"

namespace velvane::builder {
namespace {

// A name fit for one log line: a hostile file's megabyte of name is cut.
std::string shown(const std::string& name) { return name.size() <= 200 ? name : name.substr(0, 200) + "..."; }

} // namespace

void LoadJsonLevel::LoadLevel(int slot) {
    if (!buildManager || !Parent) return;
    const auto path = levelfile::slotFile(vv::Folders::persistentDataPath(), slot);
    const auto level = levelfile::readFile(path, levelfile::kMaxSlotBytes);
    if (!level) {
        common::gameError("level not loaded: " + level.reason());
        return;
    }
    LoadRecord(*level);
    // Reached only after a successful read, so a failed load keeps the previous slot index.
    buildManager->cur_level_indx = slot;
}

void LoadJsonLevel::LoadRecord(const common::CustomLevel& level) {
    if (!buildManager || !Parent) return;
    BuilderManager& bm = *buildManager;
    // Old modules go, and so do strays the move mode carried or the player left unsnapped.
    for (vv::GameObject* child : Parent->children())
        if (!isFixedPiece(child->name())) engine().destroyImmediate(*child);
    // What the loop above left under Parent are fixed pieces, so this one removes only snappables
    // parented elsewhere.
    for (snapping::InGameSnappable* stray : engine().findObjectsOfType<snapping::InGameSnappable>())
        if (stray->gameObject().parent() != Parent.get()) engine().destroyImmediate(stray->gameObject());
    // These totals described the pieces just removed, so the replay has to start from zero.
    bm.curCoins = 0;
    bm.curPower = 0;
    bm.finishPlaced = false;
    // The old selection may have been destroyed above, so it moves to the last module left, if
    // there is one.
    if (vv::GameObject* last = bm.GetLastModule()) bm.SelObj = last;
    // The replay changes the current object for each module; the player's choice is kept here and
    // put back after the loop.
    const int kept = bm.GetIndxCurObject();
    // The record must hold at least AmountModules entries in modules. A name the builder does not
    // know is logged and skipped, and the rest still load.
    for (int i = 0; i < level.AmountModules; ++i) {
        const std::string& name = level.modules[static_cast<size_t>(i)].name;
        const int index = bm.GetIndxByName(name);
        if (index < 0) {
            common::gameLog("Don't find module with name  - " + shown(name));
            continue;
        }
        bm.ChangeCurObject(index);
        bm.AddCurObject();
    }
    bm.ChangeCurObject(kept);
    bm.UpdateUIFastText();
    bm.CalcDistance();
    bm.allowShare(true);
    if (panel) panel->setActive(false);
    m_redraw.stop();
    m_redraw = startRoutine(redrawPreviews());
}

vv::Routine LoadJsonLevel::redrawPreviews() {
    co_await vv::endOfFrame();
    // Tested again because the builder manager may have gone during the wait.
    if (!buildManager) co_return;
    BuilderManager& bm = *buildManager;
    bm.ClearAllPreviewsCubes();
    if (bm.SelObj) {
        bm.DrawSocketsCubes(*bm.SelObj, true);
        bm.SelectObject(*bm.SelObj);
    }
}

void LoadJsonLevel::LoadScene(const std::string& name) { engine().loadScene(name); }

} // namespace velvane::builder
