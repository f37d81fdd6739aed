#pragma once
// The maintainers' bulk loader: every listed level in its keyed form, stored under
// P/QuickSave/<name> (only a plain, non-slot name, written by rename; others are logged and
// skipped), then each built at once as a hidden object "<name without .json>" under Level_tr,
// module by module from the catalogue (the first template whose name contains the stored
// name). A keyed file that cannot be read skips its level, logged. Timed routine, main thread.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace velvane::sharing {

class LoadCustomLevels : public vv::Behaviour<LoadCustomLevels> {
public:
    std::vector<vv::Ref<vv::GameObject>> modules;
    vv::Ref<vv::GameObject> Level_tr;
    std::vector<vv::Ref<vv::GameObject>> Levels;
    std::vector<std::string> Levels_names;
    std::string URL_GetLevelsName, URL_Levels;
    bool JsonDownloaded = false;

    void start() override;
    void FillLevels();
    void LoadLevel(int index);
    int FindModuleByName(const std::string& name) const;

private:
    vv::Routine run();
    vv::Routine download();
};

} // namespace velvane::sharing
