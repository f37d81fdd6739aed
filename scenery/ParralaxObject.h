#pragma once
// Scrolls a layer at a share of the main camera's x motion (parallaxAmount 1 keeps it in
// place on screen, 0 leaves it fixed in the world). With loop it puts the layer into a holder
// "<layer> Holder" beside two copies "<layer> [0]" and "<layer> [2]", one totalXSize to each
// side, and each frame moves the copy the camera leaves behind to the far side, so the layer
// repeats without end. Follows the main camera unless myCamera is set. Runs in start
// (copies) and update (scrolling); metres.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Camera;
class GameObject;
} // namespace vv

namespace velvane::scenery {

// Where the camera must reach before the panels move: right of maxCamX the left panel goes
// to the far right, left of minCamX the right panel to the far left.
struct PanelBounds {
    float maxCamX = 0;
    float minCamX = 0;
};

// leftX, rightX: the panels' x; halfViewWidth: orthographic size × aspect.
PanelBounds panelBounds(float leftX, float rightX, float halfViewWidth, float totalXSize, bool transformIsNotCentre);

class ParralaxObject : public vv::Behaviour<ParralaxObject> {
public:
    float parallaxAmount = 0;
    bool loop = false;
    bool playParticleSystem = false;
    float totalXSize = 0; // width of one copy, metres
    bool transformIsNotCentre = false;
    std::vector<vv::Ref<vv::Component>> myComponentsToDeleteOnClones;
    vv::Ref<vv::Camera> myCamera;
    float maxCamX = 0;
    float minCamX = 0;
    std::array<vv::Ref<vv::GameObject>, 3> parallaxArray;
    vv::Ref<vv::GameObject> backgroundParent;
    vv::Ref<vv::GameObject> leftPanel;
    vv::Ref<vv::GameObject> rightPanel;

    void start() override;
    void update() override;

private:
    void prepareCopies();
    void findPanels();

    float m_offsetX = 0; // the layer's own x, kept when it moves without a holder
};

} // namespace velvane::scenery
