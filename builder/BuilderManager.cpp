/*
 * Treats the level as the ordered children of Parent: the last child is the open end of the chain,
 * and the children's number and names drive the counters, undo and the saved record. Adding runs
 * AddCurObject(), AddNewAction(), SelectObject() and SnapButton() in turn, and the new module has
 * to be outside Parent when the snap looks up the last child. Socket spheres hang under a
 * [PREVIEW] child of their module, and drawing them also steers the camera, because it sets
 * target. start() stores the poses that Respawn() restores, so it must run first.
 */
#include "builder/BuilderManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "builder/CameraMove.h"
#include "builder/ModuleNames.h"
#include "builder/levelfile/LevelFile.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Rounding.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"
#include "ride/WheelGroundDetector.h"
#include "snapping/InGameSnappable.h"
#include "snapping/SnapSocket.h"
#include "snapping/SnapText.h"

namespace velvane::builder {
namespace {

// Previews are found again by this name alone, so drawing and removal must share it.
constexpr const char* kPreview = "[PREVIEW]";
constexpr float kPreviewSphereSize = 0.8f;

// Looks at direct children only and returns the first match, or null.
vv::GameObject* childNamed(const vv::GameObject& parent, std::string_view name) {
    for (vv::GameObject* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}

// Keeps the order of the children under "Sockets", which decides what GetFreeSocket() treats as
// the first free socket. Children without a SnapSocket are passed over, and a module without the
// holder gives an empty list.
std::vector<snapping::SnapSocket*> socketsOf(const vv::GameObject& module) {
    std::vector<snapping::SnapSocket*> sockets;
    if (const vv::GameObject* holder = childNamed(module, "Sockets"))
        for (const vv::GameObject* child : holder->children())
            if (snapping::SnapSocket* socket = child->getComponent<snapping::SnapSocket>()) sockets.push_back(socket);
    return sockets;
}

bool finite(vv::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Puts a body where it was when the builder opened, with nothing of its last ride left.
void resetBody(vv::GameObject& object, vv::Vector3 position, vv::Quaternion rotation) {
    vv::Rigidbody* body = object.getComponent<vv::Rigidbody>();
    if (!body) {
        object.transform().setPositionAndRotation(position, rotation);
        return;
    }
    // Saved before FreezeAll overwrites them. The body is then held still and kinematic while its
    // speeds are cleared and its pose is set.
    const vv::RigidbodyConstraints kept = body->constraints();
    body->setConstraints(vv::RigidbodyConstraints::FreezeAll);
    body->setIsKinematic(true);
    body->setVelocity({});
    body->setAngularVelocity({});
    object.transform().setPositionAndRotation(position, rotation);
    // The body ends up dynamic even if it was kinematic on entry; only the constraints return to
    // their earlier value.
    body->setIsKinematic(false);
    // The cart's plane lock is part of the cart, not of the last ride: it comes back.
    body->setConstraints(kept);
}

} // namespace

void BuilderManager::start() {
    if (Ben) {
        pos_Ben = Ben->transform().position();
        rot_ben = Ben->transform().rotation();
    }
    // Only the position is stored, since Respawn() gives the cart a fixed rotation.
    if (Dravo) pos_Dravo = Dravo->transform().position();
    // Test levels start from 0 each time the builder starts, whatever the profile held.
    common::Profile::set(common::keys::powerD, 0);
    common::Profile::set(common::keys::stabilizerD, 0);
    common::Profile::set(common::keys::capacityD, 0);
    CalcDistance();
    if (vv::GameObject* sm = engine().findWithTag("sm")) SM = sm->getComponent<ride::SessionManager>();
    std::error_code ec;
    std::filesystem::create_directories(vv::Folders::persistentDataPath() / "QuickSave", ec);
    // With no CurObject, or one not in AllModules, the index is −1 and the call changes nothing;
    // otherwise it brings the icon in line with the current choice.
    ChangeCurObject(GetIndxCurObject());
    if (SelObj) DrawSocketsCubes(*SelObj, true);
    UpdateUIFastText();
}

void BuilderManager::update() {
    // While a module rides along with the camera, following a target would make it chase itself.
    if (carrying()) return;
    if (const CameraMove* pan = gameObject().getComponent<CameraMove>(); pan && pan->panning()) {
        target = nullptr; // the player looks elsewhere until the next selection
        return;
    }
    if (!target) return;
    const vv::Vector3 goal = target->transform().position() + target_Offset;
    // The share of the remaining way covered in one update. With smooth at 1 it is 0.1, so a gap
    // of 10 shrinks to 9, then 8.1; from smooth 10 upward the camera reaches the goal at once.
    const float f = std::clamp(smooth * 0.1f, 0.0f, 1.0f);
    transform().setPosition(vv::lerp(transform().position(), goal, f));
}

// Leaves two children out: 12 children count as 10. The cast comes before the subtraction, so a
// Parent with fewer than two gives a negative number instead of wrapping around. levelRecord()
// doesn't use this count; it skips fixed pieces by name.
int BuilderManager::moduleCount() const { return Parent ? static_cast<int>(Parent->childCount()) - 2 : 0; }

bool BuilderManager::isModulesEnough() const {
    const int n = moduleCount();
    // Both limits are exclusive: the defaults 10 and 200 accept 11 to 199 modules.
    return minModulesCount < n && n < maxModulesCount;
}

// Checks the parent as well, so a module that other code has moved elsewhere no longer counts as
// carried, even while m_carried still refers to it.
bool BuilderManager::carrying() const { return static_cast<bool>(m_carried) && m_carried->parent() == &gameObject(); }

void BuilderManager::ChangeCurObject(int index) {
    if (index < 0 || index >= static_cast<int>(AllModules.size())) return;
    CurObject = AllModules[static_cast<size_t>(index)];
    // When there are fewer icons than modules, a module without one leaves the previous icon
    // showing.
    if (curObjIcon && index < static_cast<int>(allIcons.size())) {
        curObjIcon->sprite = allIcons[static_cast<size_t>(index)];
        curObjIcon->preserveAspect = true;
    }
}

int BuilderManager::GetIndxCurObject() const {
    if (!CurObject) return -1;
    // Compares whole names, not objects, so CurObject may be a different object with the same
    // name.
    for (size_t i = 0; i < AllModules.size(); ++i)
        if (AllModules[i] && AllModules[i]->name() == CurObject->name()) return static_cast<int>(i);
    return -1;
}

int BuilderManager::GetModuleIndexByName(const vv::GameObject& module) const { return GetIndxByName(module.name()); }

int BuilderManager::GetIndxByName(const std::string& name) const {
    // Looks for the entry's name inside the given one, so a name with a suffix still matches. The
    // first hit wins: with "Road" listed before "RoadLong", the name "RoadLong" gives the index of
    // "Road".
    for (size_t i = 0; i < AllModules.size(); ++i)
        if (AllModules[i] && name.find(AllModules[i]->name()) != std::string::npos) return static_cast<int>(i);
    return -1;
}

vv::GameObject* BuilderManager::GetLastModule() const {
    if (!Parent || Parent->childCount() == 0) return nullptr;
    return &Parent->child(Parent->childCount() - 1);
}

bool BuilderManager::IsModuleHaveSocket(const vv::GameObject& module) const {
    return childNamed(module, "Sockets") != nullptr;
}

// Null has two meanings here: the module has no "Sockets" holder, or all its sockets are
// connected. Only the second is logged.
snapping::SnapSocket* BuilderManager::GetFreeSocket(vv::GameObject& module) const {
    if (!IsModuleHaveSocket(module)) return nullptr;
    for (snapping::SnapSocket* socket : socketsOf(module))
        if (!socket->isConnected()) return socket;
    common::gameLog("no free sockets, sorry");
    return nullptr;
}

void BuilderManager::AddCurObject() {
    const int index = GetIndxCurObject();
    if (index < 0) return;
    const std::string& name = CurObject->name();
    // The checks come before the clone is made, so a refused add leaves nothing to remove. With a
    // limit of 10, a coin is accepted at 9 and refused at 10.
    if (isFinish(name) && finishPlaced) return;
    if (isCoin(name) && curCoins >= maxCoins) return;
    if (isPower(name) && curPower >= maxPower) return;
    vv::GameObject* last = GetLastModule();
    if (!last || !GetFreeSocket(*last)) return;

    vv::GameObject& clone = engine().instantiate(*AllModules[static_cast<size_t>(index)]);
    // Only a first target: when the spheres are drawn, a free socket's sphere takes its place.
    target = clone;
    // A starting place until the snap moves it: a camera at (−40, 3, −20) puts the clone at (−40,
    // 4.5, 0).
    clone.transform().setPosition({transform().position().x, transform().position().y + 1.5f, 0});
    // Must come before AddNewAction(), which sorts the module by name and writes that name to the
    // log.
    clone.setName(withoutClone(clone.name()));
    AddNewAction(ActionType::Add, clone, clone.transform().localPosition(), clone.transform().eulerAngles(), 0);
    // Comes after the snap, because the length is read from the last child's position.
    CalcDistance();
}

void BuilderManager::AddNewAction(ActionType kind, vv::GameObject& module, vv::Vector3 position, vv::Vector3 rotation,
                                  int index) {
    // Only additions change the counters and snap; the other kinds just append a record.
    if (kind == ActionType::Add) {
        const std::string& name = module.name();
        if (isFinish(name)) finishPlaced = true;
        if (isCoin(name)) ++curCoins;
        if (isPower(name)) ++curPower;
        // The previous selection may still be outside Parent after a move. It goes back in before
        // the new module snaps, so that it can be found as a child of the level. A carried one is
        // released first, which also hides the button's frame and clears m_carried.
        if (SelObj && Parent && SelObj->parent() != Parent.get()) {
            if (carrying() && m_carried == SelObj) releaseCarried();
            SelObj->setParent(Parent.get(), true);
        }
        // SnapButton() works on SelObj, so the new module must be selected first.
        SelectObject(module);
        SnapButton();
        UpdateUIFastText();
    }
    actions.emplace_back(kind, module, position, rotation, index);
}

void BuilderManager::SnapButton() {
    if (!SelObj) return;
    // A module whose parent has "Level" in its name is taken as already placed and is not snapped
    // again.
    if (const vv::GameObject* parent = SelObj->parent(); parent && parent->name().find("Level") != std::string::npos)
        return;
    if (vv::GameObject* last = GetLastModule()) TryToSnapModules(*SelObj, *last);
    // The snap can change which sockets are connected, so the spheres drawn at selection are
    // replaced.
    DrawSocketsCubes(*SelObj, false);
    DrawSocketsCubes(*SelObj, true);
    // Clears the spheres of the module before the last: with five children that is index 3.
    // Spheres then remain at the end of the chain.
    if (Parent && Parent->childCount() >= 2) DrawSocketsCubes(Parent->child(Parent->childCount() - 2), false);
}

void BuilderManager::TryToSnapModules(vv::GameObject& moving, vv::GameObject& stationary) {
    // Both sockets are looked up before anything moves, so if either module has none free, both
    // stay as they are.
    snapping::SnapSocket* fixed = GetFreeSocket(stationary);
    if (!fixed) return;
    snapping::SnapSocket* free = GetFreeSocket(moving);
    if (!free) return;
    free->SnapTo(*fixed, true, true);
}

void BuilderManager::SelectObject(vv::GameObject& module) {
    common::gameLog("select called for " + module.name());
    SelObj = module;
    DrawSocketsCubes(module, true);
}

void BuilderManager::SelectLastObject() {
    if (vv::GameObject* last = GetLastModule()) SelectObject(*last);
}

void BuilderManager::DrawSocketsCubes(vv::GameObject& module, bool show) {
    common::gameLog("drawing cube state: " + snapping::boolText(show) + " for: " + module.name());
    if (!show) {
        // Removed at once, because SnapButton() and UpdateSocketPreviews() create a new holder of
        // the same name right after.
        if (vv::GameObject* preview = childNamed(module, kPreview)) engine().destroyImmediate(*preview);
        return;
    }
    if (!IsModuleHaveSocket(module)) return;
    // Each call adds another holder without looking for an old one, and hiding removes just one.
    // Hide first when redrawing.
    vv::GameObject& preview = engine().createObject(kPreview, &module);
    for (snapping::SnapSocket* socket : socketsOf(module)) {
        vv::GameObject& sphere = vv::createPrimitive(vv::PrimitiveType::Sphere, "SocketPreviewCube", &preview);
        sphere.transform().setPosition(socket->transform().position());
        sphere.transform().setLocalScale(vv::Vector3::one() * kPreviewSphereSize);
        auto* renderer = sphere.getComponent<vv::MeshRenderer>();
        renderer->castShadows = false;
        if (socket->isConnected()) {
            renderer->setSharedMaterial(mConnectedSocket);
        } else {
            renderer->setSharedMaterial(mFreeSocket);
            // Each free socket overwrites the target, so with two free the camera follows the
            // second, while GetFreeSocket() would return the first.
            target = sphere;
        }
    }
}

void BuilderManager::UpdateSocketPreviews(vv::GameObject& module) {
    DrawSocketsCubes(module, false);
    DrawSocketsCubes(module, true);
}

void BuilderManager::ClearAllPreviewsCubes() {
    if (!Parent) return;
    // The inner loop repeats because a module can hold several previews. Destroying them changes
    // the module's children, not the Parent list being walked.
    for (vv::GameObject* module : Parent->children())
        while (vv::GameObject* preview = childNamed(*module, kPreview)) engine().destroyImmediate(*preview);
}

void BuilderManager::ButtonUndo() {
    vv::GameObject* last = GetLastModule();
    if (!last) return;
    // Undo stops at the fixed pieces, so they are never destroyed here.
    if (isFixedPiece(last->name())) {
        common::gameLog("last module");
        return;
    }
    const std::string& name = last->name();
    // The budgets are given back while the module still exists, since its name tells which one it
    // used.
    if (isFinish(name)) finishPlaced = false;
    if (isCoin(name)) --curCoins;
    if (isPower(name)) --curPower;
    UpdateUIFastText();
    engine().destroyImmediate(*last);
    // UpdateUIFastText() ran while the module was still a child, so this count is written again:
    // with 12 children it showed 10, and now it shows 9.
    if (liveModulesText) liveModulesText->text = std::to_string(moduleCount());
    // Selecting the new last module draws its spheres and turns the camera to its free socket, if
    // it has one.
    if (vv::GameObject* now = GetLastModule()) SelectObject(*now);
}

void BuilderManager::CalcDistance() {
    const vv::GameObject* last = GetLastModule();
    if (!distance || !last) return;
    // The sign is flipped, so a last module at x −120 gives a length of 120. levelRecord() reads
    // the length back from this text.
    distance->text = std::to_string(-common::nearest(last->transform().position().x));
}

void BuilderManager::UpdateUIFastText() {
    // The limit shown is a literal 10, equal to the defaults of maxCoins and maxPower.
    if (FastCoinsText) FastCoinsText->text = std::to_string(curCoins) + "/10";
    if (FastPowerText) FastPowerText->text = std::to_string(curPower) + "/10";
    if (liveModulesText) liveModulesText->text = std::to_string(moduleCount());
}

void BuilderManager::UpdateModulesCount() {
    if (modules_text) modules_text->text = std::to_string(modules.size());
}

void BuilderManager::releaseCarried() {
    if (MoveButton)
        if (vv::GameObject* frame = MoveButton->gameObject().find("frame_green")) frame->setActive(false);
    // A module that has meanwhile been given another parent keeps it.
    if (m_carried && m_carried->parent() == &gameObject()) m_carried->setParent(nullptr, true);
    m_carried = nullptr;
}

void BuilderManager::AttachSelectedObjectToCamera() {
    // Works as a toggle: if this object has a child, the call ends the move. The released module
    // then has no parent until AddNewAction() or CheckModulesOutsideParent() puts it under Parent.
    if (gameObject().childCount() > 0) {
        releaseCarried();
        return;
    }
    if (!SelObj) return;
    if (MoveButton)
        if (vv::GameObject* frame = MoveButton->gameObject().find("frame_green")) frame->setActive(true);
    SelObj->setParent(&gameObject(), true);
    m_carried = SelObj;
}

void BuilderManager::CameraSlider() {
    if (CameraDistance) target_Offset.z = CameraDistance->value();
}

namespace {
// Steps within 0 to 5: up turns 4 into 5 and leaves 5 alone, down leaves 0 alone. A stored value
// beyond the range is not pulled back here; applyTestLevels() clamps it on use.
void step(common::IntKey key, bool up) {
    int value = common::Profile::get(key);
    if (up) {
        if (!(value > 4)) ++value;
    } else if (!(value <= 0)) {
        --value;
    }
    common::Profile::set(key, value);
}
} // namespace

void BuilderManager::ChangePower(bool up) { step(common::keys::powerD, up); }
void BuilderManager::ChangeStabilizer(bool up) { step(common::keys::stabilizerD, up); }

void BuilderManager::CheckModulesOutsideParent() {
    if (!Parent) return;
    for (snapping::InGameSnappable* snappable : engine().findObjectsOfType<snapping::InGameSnappable>()) {
        vv::GameObject& module = snappable->gameObject();
        if (module.parent() == Parent.get()) continue;
        // Released before the move to Parent, so the button's frame goes off and m_carried is
        // cleared.
        if (m_carried == &module) releaseCarried();
        module.setParent(Parent.get(), true);
    }
}

vv::Result<common::CustomLevel> BuilderManager::levelRecord() const {
    std::vector<common::CustomLevel::Module> entries;
    int coins = 0;
    if (Parent) {
        for (const vv::GameObject* child : Parent->children()) {
            if (isFixedPiece(child->name())) continue;
            const std::string name = withoutClone(child->name());
            const vv::Transform& t = child->transform();
            // One bad pose fails the whole record, since JSON has no number for NaN or infinity.
            // The number in the message starts at 1 and leaves out fixed pieces: after four
            // accepted modules it says 5.
            if (!finite(t.position()) || !finite(t.eulerAngles()) || !finite(t.localScale()))
                return vv::fail("module " + std::to_string(entries.size() + 1) + " (" + name + ") has no finite pose");
            if (isCoin(name)) ++coins;
            // Adding zero turns an angle of −0 into 0: angles are written in [0, 360).
            entries.emplace_back(name, t.position(), t.eulerAngles() + vv::Vector3{}, t.localScale());
        }
    }
    float length = 0;
    if (distance) {
        const std::string& text = distance->text;
        // Empty or non-numeric text gives length 0 and does not fail the save.
        if (std::from_chars(text.data(), text.data() + text.size(), length).ec != std::errc()) length = 0;
    }
    // Counted before the call, because entries is moved from there and the order in which
    // arguments are evaluated is not fixed.
    const int n = static_cast<int>(entries.size());
    return common::CustomLevel(common::Profile::login(), "levelName", vv::formatShortDate(vv::clock::now()), length,
                                  coins, n, std::move(entries));
}

void BuilderManager::SaveLevelToJson(int slot) {
    // Must come first: levelRecord() sees only the children of Parent, so a module still carried
    // or left loose would be missing from the file.
    CheckModulesOutsideParent();
    const auto path = levelfile::slotFile(vv::Folders::persistentDataPath(), slot);
    std::error_code ec;
    // The old level stays until the new one is wholly written: the file is replaced, never emptied first.
    if (std::filesystem::exists(path, ec)) common::gameLog("file exist.....overwritting");
    // Refreshes the length text just before levelRecord() parses it; undo does not update it.
    CalcDistance();
    const auto record = levelRecord();
    if (!record) {
        common::gameError("level not saved to " + path.string() + ": " + record.reason());
        return;
    }
    const std::string text = levelfile::toJson(*record);
    common::gameLog(text);
    if (const auto written = vv::writeFileAtomic(path, text); !written) {
        common::gameError("level not saved: " + written.reason());
        return;
    }
    common::gameLog(std::to_string(record->AmountModules) + " modules was succesfully saved!");
    // Reached only once the file is written. Either early return above leaves the slot index, the
    // share state and the panel as they were.
    cur_level_indx = slot;
    slotSaved.invoke(slot);
    allowShare(true);
    if (panel) panel->setActive(false);
}

// Dravo must be set; Respawn() checks it before calling. The clamp keeps stored values outside 0
// to 5 from reaching the cart.
void BuilderManager::applyTestLevels() {
    const int power = std::clamp(common::Profile::powerD(), 0, 5);
    const int stabilizer = std::clamp(common::Profile::stabilizerD(), 0, 5);
    ride::DravoController* c = Dravo->getComponent<ride::DravoController>();
    if (c) c->setTestPowerLevel(power);
    if (ride::WheelGroundDetector* w = Dravo->getComponent<ride::WheelGroundDetector>())
        w->setTestLevel(stabilizer, dravoBaseMass);
    if (c && c->Stabilizer_text) c->Stabilizer_text->text = std::to_string(stabilizer);
}

void BuilderManager::Respawn() {
    if (SM) {
        SM->die = false;
        SM->win = false;
    }
    if (Dravo) {
        if (ride::DravoController* c = Dravo->getComponent<ride::DravoController>()) {
            c->isForce = false;
            c->BrakeFunc();
            // The field and its slider are set together so that the display matches the refilled
            // stamina.
            c->stamina = 100;
            if (c->stamina_slider) c->stamina_slider->setValue(100);
        }
        applyTestLevels();
    }
    if (GameCanvas) GameCanvas->setActive(true);
    // The rider sits on the cart: the cart goes back first, so the rider's pose is not carried off.
    if (Dravo) resetBody(*Dravo, pos_Dravo, vv::Quaternion::euler(0, -90, 0));
    if (Ben) resetBody(*Ben, pos_Ben, rot_ben);
}

// Keeps three things in step: true enables sharing and hides bAskSave, false does the reverse.
void BuilderManager::allowShare(bool state) {
    ChangesSaved = state;
    if (bShare) bShare->setInteractable(state);
    if (bAskSave) bAskSave->gameObject().setActive(!state);
}

void BuilderManager::AskSaveButton() { startRoutine(askSave()); }

vv::Routine BuilderManager::askSave() {
    if (tAskSave) tAskSave->gameObject().setActive(true);
    co_await vv::seconds(2);
    // Tested again because the reference may have changed during the two-second wait.
    if (tAskSave) tAskSave->gameObject().setActive(false);
}

} // namespace velvane::builder
