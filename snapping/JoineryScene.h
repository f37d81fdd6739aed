#pragma once
// The scene-wide snapping settings: one per scene, reached through sceneData(), which registers
// the scene's first one or, when the scene has none, makes "Joinery SceneData" with the
// defaults (diagnostics on). A new instance registers itself at creation; a destroyed one
// reads as none, so the next read finds or makes another.
#include "platform/core/Component.h"
#include "snapping/Version.h"

namespace velvane::snapping {

class JoineryScene : public vv::Behaviour<JoineryScene> {
public:
    static inline thread_local vv::Ref<JoineryScene> _sharedValue; // of this thread's engine
    Version _lastRanVersion;
    // The diagnostic lines of the drag and the in-game components.
    bool showDebugMessages = true;
    // Size given to a new piece's socket drawing.
    float socketMeshDefaultScale = 1;

    static JoineryScene& sceneData();
    void ReconfigureAfterStartup() { _sharedValue = this; }
    Version lastRanVersion() const { return _lastRanVersion; }
    void _MarkUpgradedToVersion_You_must_manually_dirty_the_scene(Version v) { _lastRanVersion = v; }

    void awake() override;
    void onEnable() override;
};

} // namespace velvane::snapping
