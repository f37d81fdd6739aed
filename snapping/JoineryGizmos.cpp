/*
 * Draws the snapping lines by giving each one a child object with a line renderer. Enabling and
 * disabling the component switches the shared recording flag. Each late update joins the lines
 * derived from the scene with those recorded during the frame, and fits the children to the total.
 */
#include "snapping/JoineryGizmos.h"

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "snapping/SnapGizmos.h"

namespace velvane::snapping {

void JoineryGizmos::onEnable() { SnapGizmos::recording = true; }

void JoineryGizmos::onDisable() {
    SnapGizmos::recording = false;
    // The returned lines are dropped here instead of being drawn.
    SnapGizmos::takeFrameLines();
}

void JoineryGizmos::lateUpdate() {
    if (!m_material) m_material = vv::Material::create(vv::Color::white(), vv::MaterialShader::Unlit);
    std::vector<GizmoLine> lines = SnapGizmos::sceneLines(engine());
    for (GizmoLine& line : SnapGizmos::takeFrameLines()) lines.push_back(line);
    // One child a line, reused from frame to frame; the ones left over are switched off.
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every child counts as a line slot, so this object should have no other children. With
        // three children and five lines, two are created; if the next frame has two lines,
        // children 2 to 4 are switched off.
        vv::GameObject& child = i < gameObject().childCount() ? gameObject().child(i)
                                                              : engine().createObject("gizmo", &gameObject());
        child.setActive(true);
        vv::LineRenderer* r = child.getComponent<vv::LineRenderer>();
        if (!r) r = &child.addComponent<vv::LineRenderer>();
        r->positions = {lines[i].from, lines[i].to};
        r->setColor(lines[i].colour);
        r->setWidth(lines[i].width);
        r->material = m_material;
    }
    for (size_t i = lines.size(); i < gameObject().childCount(); ++i) gameObject().child(i).setActive(false);
}

} // namespace velvane::snapping
