/*
 * Runs a Dear ImGui debug panel on top of an SDL window and its GL context. Init sets up the
 * context and both backends, ProcessEvent feeds input, and each frame Build runs the panel's
 * callback and hashes the resulting geometry, while Render sends that geometry to GL. Building and
 * rendering are separate so a caller can compare the hash with an earlier one before drawing.
 * Until Init succeeds, the other calls do nothing.
 */
#include "engine/sdl/ImGuiLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>

#include "engine/Log.h"

namespace engine {

ImGuiLayer::~ImGuiLayer() { Shutdown(); }

// A failing backend undoes the steps before it in reverse order. ready_ is set only at the end, so
// Shutdown has nothing left to tear down after a failure.
bool ImGuiLayer::Init(SDL_Window* window, void* glContext, bool es) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel keeps no layout file next to the game
    ImGui::StyleColorsDark();
    LoadPanelFont();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(es ? "#version 300 es" : "#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

// The panel's labels are Chinese, and its fold arrows are U+2227/U+2228:
// ImGui's own font has neither, so a CJK face is loaded with just the glyphs
// the panel needs (the whole CJK range would make a huge atlas).
void ImGuiLayer::LoadPanelFont() {
    static const char* const kFaces[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
    };
    ImGuiIO& io = ImGui::GetIO();
    const char* face = nullptr;
    for (const char* f : kFaces) {
        // With an error code the check returns false for an unreadable path instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(f, ec)) {
            face = f;
            break;
        }
    }
    if (!face) {
        Log::Warning("debug panel: no CJK font found (install fonts-wqy-microhei); its labels will not render");
        return;
    }
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    // A label using a character outside the default range and this text will not show until the
    // character is added here.
    builder.AddText("\xE2\x88\xA7\xE2\x88\xA8隐藏显示帧率小时金币清除玩家数据一键满级当前工厂宝石动画测试");
    // The ranges live in a member because ImGui keeps the pointer and reads it when the font atlas
    // is built, after this function has returned.
    builder.BuildRanges(&glyphRanges_);
    if (!io.Fonts->AddFontFromFileTTF(face, 30.f, nullptr, glyphRanges_.Data))
        Log::Warning(std::string("debug panel: cannot load the font ") + face);
}

void ImGuiLayer::Shutdown() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

// ImGui sees every event, but only mouse events over its windows are reported as taken; keys
// always pass on to the game.
bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (!ready_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                         e.type == SDL_MOUSEWHEEL;
    return pointer && ImGui::GetIO().WantCaptureMouse;
}

void ImGuiLayer::Draw(const std::function<void()>& panel) {
    Build(panel);
    Render();
}

namespace {
// FNV-1a over raw bytes.
uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
}  // namespace

uint64_t ImGuiLayer::Build(const std::function<void()>& panel) {
    built_ = false;
    if (!ready_ || !panel) return 0;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    panel();
    ImGui::Render();
    built_ = true;
    // The hash covers vertices, indices and each command's clip rectangle, texture and element
    // count.
    const ImDrawData* data = ImGui::GetDrawData();
    uint64_t h = 1469598103934665603ull;
    if (!data) return h;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        h = Mix(h, list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        h = Mix(h, list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            h = Mix(h, &cmd.ClipRect, sizeof cmd.ClipRect);
            h = Mix(h, &cmd.TextureId, sizeof cmd.TextureId);
            h = Mix(h, &cmd.ElemCount, sizeof cmd.ElemCount);
        }
    }
    return h;
}

// Draws each build at most once; a second call without a new Build does nothing.
void ImGuiLayer::Render() {
    if (!built_) return;
    built_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
