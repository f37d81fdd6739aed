// The ImGui and OpenGL side of UiOverlay.
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/detail/UiTree.h"
#include "platform/ui/backend/ImGuiDrawList.h"
#include "platform/ui/backend/ImGuiFonts.h"

namespace vv {

// State of the overlay across frames. The context stays null until the first frame that can be
// drawn; after that either glReady or failed is set. The destructor uses context and glReady to
// undo just what was started.
struct UiOverlay::Impl {
    Engine& engine;
    RenderSystem& renderSystem;
    ImGuiContext* context = nullptr;
    backend::ImGuiFonts fonts;
    bool glReady = false;      // the OpenGL backend started
    bool deviceObjects = false; // its shaders and font texture exist (after a first frame)
    bool failed = false;

    bool start();
    void loadFonts();
};

bool UiOverlay::Impl::start() {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Fonts go into the current context's atlas, so this has to follow SetCurrentContext.
    fonts.addDefault();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::error("UI: the OpenGL drawing of the UI could not start; the UI is not drawn");
        // Stops later frames from trying again and logging each time. The context is kept and
        // freed by the destructor.
        failed = true;
        return false;
    }
    glReady = true;
    return true;
}

void UiOverlay::Impl::loadFonts() {
    // Only the texts of the canvases drawn need their fonts: no search of the whole scene.
    std::set<std::string, std::less<>> paths;
    for (const Canvas* canvas : ui::canvasesInDrawOrder(engine))
        for (const Text* t : canvas->gameObject().getComponentsInChildren<Text>())
            if (t->enabled() && !t->font.empty()) paths.insert(t->font);
    // prepare must run first, whatever deviceObjects says. Before the first frame the fonts still
    // have to be added, but there is no texture to replace: the backend's first NewFrame builds it
    // with them.
    if (!fonts.prepare(paths) || !deviceObjects) return;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

UiOverlay::UiOverlay(Engine& engine, RenderSystem& renderSystem)
    : m_impl(std::make_unique<Impl>(Impl{engine, renderSystem})) {
    renderSystem.addOverlay(*this);
}

UiOverlay::~UiOverlay() {
    // Unregisters before anything is torn down, so the render system holds no pointer to a dying
    // overlay.
    m_impl->renderSystem.removeOverlay(*this);
    if (!m_impl->context) return;
    ImGui::SetCurrentContext(m_impl->context);
    if (m_impl->glReady) {
        // Shutdown deletes OpenGL objects, which needs the device's context current. It also has
        // to precede DestroyContext, because the backend keeps its data in the ImGui context.
        m_impl->renderSystem.device().makeCurrent();
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext(m_impl->context);
}

void UiOverlay::drawOverlay(int width, int height) {
    Impl& d = *m_impl;
    if (!d.renderSystem.device().hasGl() || d.failed || width <= 0 || height <= 0) return;
    // ImGui is started by the first drawable frame, not by the constructor, so nothing is created
    // in a run without GL.
    if (!d.context && !d.start()) return;
    ImGui::SetCurrentContext(d.context);
    // Runs before NewFrame because ImGui locks the atlas during a frame.
    d.loadFonts();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    const float dt = d.engine.time().unscaledDeltaTime;
    // ImGui requires a positive time step, so a zero one is replaced by a sixtieth of a second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    d.deviceObjects = true;
    ImGui::NewFrame();
    const Vector2 screen = ui::screenSize();
    // The background list needs no ImGui window. Layout uses the screen size and drawing the
    // target size: a 1920x1080 screen drawn into 3840x2160 gets a scale of 2.
    backend::ImGuiDrawList list(*ImGui::GetBackgroundDrawList(), d.fonts, screen,
                                {static_cast<float>(width), static_cast<float>(height)});
    ui::drawAll(d.engine, list, screen);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace vv
