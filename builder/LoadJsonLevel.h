#pragma once
// The builder's loader: replaces the level with a slot's level, rebuilt as the player would
// build it (each module chosen by name and added by snapping, under the budgets; the stored
// poses are not used), and loads scenes for the screen's Menu. A slot that cannot be read
// changes nothing: the file is read and checked before the old level goes. Main thread.
#include <string>

#include "common/CustomLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace velvane::builder {

class BuilderManager;

class LoadJsonLevel : public vv::Behaviour<LoadJsonLevel> {
public:
    vv::Ref<vv::GameObject> Parent;
    vv::Ref<BuilderManager> buildManager;
    vv::Ref<vv::GameObject> panel;

    void LoadLevel(int slot);
    // The same for a level already read (the finish check lays levels out through it).
    void LoadRecord(const common::CustomLevel& level);
    void LoadScene(const std::string& name);

private:
    vv::Routine redrawPreviews();
    // One redraw at the end of the frame however many loads came before it.
    vv::RoutineHandle m_redraw;
};

} // namespace velvane::builder
