/*
 * Turns one frame's graphics and debug commands into Dear ImGui draw lists and hands them to the
 * drawer. The constructor prepares a private ImGui context and draw() runs a whole ImGui frame in
 * it, from NewFrame to Render. Both make that context current for their own work and then put the
 * previous one back, so another user of ImGui on the thread keeps its state.
 */
#include "render/UiOverlayPass.h"

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawOrder.h"

namespace hw::render {

void UiOverlayPass::ContextDeleter::operator()(ImGuiContext* context) const {
    ImGui::DestroyContext(context);
}

std::unique_ptr<UiOverlayPass> UiOverlayPass::Create(bool gles, ProgramCache* cache) {
    auto pass = std::make_unique<UiOverlayPass>(Key{}, gles, cache);
    if (!pass->drawer_.valid()) {
        Log::Error("The user interface's shader does not build; the UI will not be drawn");
        return nullptr;
    }
    return pass;
}

UiOverlayPass::UiOverlayPass(Key, bool gles, ProgramCache* cache)
    : drawer_(gles, cache), painter_(fonts_), context_(ImGui::CreateContext(&fonts_.atlas())) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_.get());
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "haulway";
    // Lets ImGui give draw commands a vertex offset, so one list can pass 65536 vertices with
    // 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    drawer_.setWhitePixel(fonts_.atlas().TexUvWhitePixel.x, fonts_.atlas().TexUvWhitePixel.y);
    ImGui::SetCurrentContext(previous);
}

UiOverlayPass::~UiOverlayPass() = default;

void UiOverlayPass::draw(const Engine& engine, GlState& gl, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const auto graphics = UiDrawOrder::Graphics(engine);
    const DebugOverlay* debug = engine.system<DebugOverlay>();
    if (graphics.empty() && (!debug || debug->commands().empty())) return;

    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // A fixed positive step, which NewFrame requires.
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    // ImGui orders the background list before the foreground one, which keeps the debug commands
    // on top.
    ImDrawList& back = *ImGui::GetBackgroundDrawList();
    for (const Graphic* g : graphics)
        painter_.paint(back, *g);
    if (debug) painter_.paint(*ImGui::GetForegroundDrawList(), *debug);
    ImGui::Render();
    drawer_.draw(*ImGui::GetDrawData(), gl, width, height);
    ImGui::SetCurrentContext(previous);
}

}  // namespace hw::render
