#include <gtest/gtest.h>
#include <imgui.h>

namespace {

// The debug panel runs without a window: a context with no backend, a
// display size and a built font atlas is all ImGui needs to lay out and
// answer clicks.
class ImGuiHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        IMGUI_CHECKVERSION();
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(450, 800);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ASSERT_GT(w, 0);
    }
    void TearDown() override { ImGui::DestroyContext(ctx); }

    // One frame of the panel; returns whether the button reported a press.
    bool Frame(ImVec2 mouse, bool down, ImVec2* buttonMin = nullptr, ImVec2* buttonMax = nullptr) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.f / 60.f;
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(20, 30));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::Begin("Debug");
        bool pressed = ImGui::Button("Add gold");
        if (buttonMin) *buttonMin = ImGui::GetItemRectMin();
        if (buttonMax) *buttonMax = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::Render();
        return pressed;
    }
    ImGuiContext* ctx = nullptr;
};

TEST_F(ImGuiHeadless, AClickOverTheButtonPressesIt) {
    ImVec2 lo, hi;
    EXPECT_FALSE(Frame(ImVec2(-100, -100), false, &lo, &hi));
    ASSERT_GT(hi.x, lo.x);
    ImVec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    EXPECT_FALSE(Frame(centre, false));  // hover
    EXPECT_FALSE(Frame(centre, true));   // press
    EXPECT_TRUE(Frame(centre, false));   // release over it: clicked
    EXPECT_FALSE(Frame(centre, false));
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
}

TEST_F(ImGuiHeadless, AClickBesideTheButtonDoesNot) {
    ImVec2 lo, hi;
    Frame(ImVec2(-100, -100), false, &lo, &hi);
    ImVec2 beside(hi.x + 40, hi.y + 40);
    Frame(beside, false);
    Frame(beside, true);
    EXPECT_FALSE(Frame(beside, false));
}

}  // namespace
