#pragma once
// The level builder, on the builder camera's object: grows the level as one chain by snapping
// each new module's first free socket onto the last module's first free socket (the snapping
// engine moves, links and regroups it under the level parent), counts coins, power-ups and
// the one finish against their budgets, undoes the last module, draws the socket spheres, keeps
// the counter texts, saves the level into a slot and restarts the test ride. Its own object
// follows the camera target. Main thread; the buttons of the builder screen call the
// operations, the level loader and the sharing components read the state.
#include <memory>
#include <string>
#include <vector>

#include "builder/ActionHistory.h"
#include "common/CustomLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Result.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {
class Button;
class Image;
class Material;
class Slider;
class Sprite;
class Text;
} // namespace vv
namespace velvane::ride {
class SessionManager;
}
namespace velvane::snapping {
class SnapSocket;
}

namespace velvane::builder {

class BuilderManager : public vv::Behaviour<BuilderManager> {
public:
    vv::Ref<vv::GameObject> SelObj;
    std::shared_ptr<vv::Material> mConnectedSocket, mFreeSocket;
    vv::Vector3 target_Offset{0, 0, -20};
    float smooth = 1;
    vv::Ref<vv::GameObject> target;
    vv::Ref<vv::Image> curObjIcon;
    std::vector<std::shared_ptr<vv::Sprite>> allIcons;
    vv::Ref<vv::GameObject> CurObject;
    std::vector<vv::Ref<vv::GameObject>> AllModules;
    std::vector<vv::Ref<vv::GameObject>> modules;
    vv::Ref<vv::GameObject> Parent;
    std::vector<ActionHistory> actions;
    int maxModulesCount = 200, minModulesCount = 10;
    int curCoins = 0, maxCoins = 10;
    int curPower = 0, maxPower = 10;
    bool finishPlaced = false;
    vv::Ref<vv::Button> MoveButton;
    vv::Ref<vv::Slider> CameraDistance;
    vv::Ref<vv::Text> modules_text, distance, FastCoinsText, FastPowerText;
    vv::Ref<vv::Text> liveModulesText; // child count − 2, refreshed with the other counters
    vv::Ref<vv::GameObject> Ben;
    vv::Vector3 pos_Ben;
    vv::Quaternion rot_ben;
    vv::Ref<vv::GameObject> Dravo;
    vv::Vector3 pos_Dravo;
    float dravoBaseMass = 600; // the cart's mass at stabilizer level 0 (kg)
    vv::Ref<vv::GameObject> GameCanvas;
    vv::Ref<ride::SessionManager> SM;
    vv::Ref<vv::GameObject> SendMail;
    vv::Ref<vv::GameObject> panel;
    bool ChangesSaved = false;
    vv::Ref<vv::Button> bShare, bAskSave;
    vv::Ref<vv::Text> tAskSave;
    int cur_level_indx = 0; // the slot last saved or loaded

    // A slot was saved (after the file is in place): the preview maker takes its picture.
    vv::Event<int> slotSaved;

    void start() override;
    void update() override;

    void AddCurObject();
    void ChangeCurObject(int index);
    int GetIndxCurObject() const;
    int GetModuleIndexByName(const vv::GameObject& module) const;
    int GetIndxByName(const std::string& name) const;
    vv::GameObject* GetLastModule() const;
    snapping::SnapSocket* GetFreeSocket(vv::GameObject& module) const;
    bool IsModuleHaveSocket(const vv::GameObject& module) const;

    void SnapButton();
    void TryToSnapModules(vv::GameObject& moving, vv::GameObject& stationary);
    void SelectObject(vv::GameObject& module);
    void SelectLastObject();

    void DrawSocketsCubes(vv::GameObject& module, bool show);
    void UpdateSocketPreviews(vv::GameObject& module);
    void ClearAllPreviewsCubes();

    void AddNewAction(ActionType kind, vv::GameObject& module, vv::Vector3 position, vv::Vector3 rotation, int index);
    void ButtonUndo();

    void CalcDistance();
    void UpdateUIFastText();
    void UpdateModulesCount();

    void AttachSelectedObjectToCamera();
    void CameraSlider();
    void ChangePower(bool up);
    void ChangeStabilizer(bool up);

    void CheckModulesOutsideParent();
    void SaveLevelToJson(int slot);
    void Respawn();

    void allowShare(bool state);
    void AskSaveButton();

    bool isFinishPlaced() const { return finishPlaced; }
    bool isCoinsEnough() const { return 0 < curCoins && curCoins < maxCoins; }
    bool isPowerEnough() const { return 0 < curPower && curPower < maxPower; }
    bool isModulesEnough() const;
    int moduleCount() const;
    // True while the move mode carries a module with the camera.
    bool carrying() const;

    // The level as a save records it: the modules after the fixed pieces, in level order, with
    // the stored login, today's date and the length text. Fails when a pose is not finite.
    vv::Result<common::CustomLevel> levelRecord() const;

private:
    vv::Routine askSave();
    void releaseCarried();
    void applyTestLevels();

    vv::Ref<vv::GameObject> m_carried; // what the move mode took along
};

} // namespace velvane::builder
