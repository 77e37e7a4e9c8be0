// Steady-state frames of the interface must not touch the heap. The binary's
// allocation functions are already replaced by another test file, so this
// one watches the heap from outside: the storage the frames fill keeps its
// addresses and sizes, and the bytes malloc holds stay put frame after frame.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}
}  // namespace

using namespace engine;
using uitest::UiFixture;

namespace {

class UiAllocationTest : public UiFixture {};

TEST_F(UiAllocationTest, SteadyStateFramesAllocateNothing) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Main", 2);
    GameObject* form = MakeStretch("Form", canvas);
    form->AddComponent<CanvasGroup>()->alpha = 0.9f;
    int clicks = 0;
    MakeButton("btnUpgrade", form, {200, 80}, {0, -500}, clicks);
    Text* gold = MakeRect("lb_gold", form, {300, 60}, {0, 600})->AddComponent<Text>();
    gold->SetText("<sprite=0>100");
    GameObject* bar = MakeImage("slider", form, {300, 20}, {0, 520});
    bar->GetComponent<Image>()->fillAmount = 0.4f;

    GameObject* area = MakeImage("Scroll", form, {400, 400});
    area->AddComponent<RectMask2D>();
    auto* scroll = area->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("Content", area, {400, 1200}, {0, 0}, {0.5f, 1}, {0.5f, 1});
    content->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    scroll->content = static_cast<RectTransform*>(content->transform());
    for (int i = 0; i < 8; ++i) {
        GameObject* row = MakeImage("Row", content, {380, 120});
        MakeRect("Title", row, {300, 40})->AddComponent<Text>()->SetText("Research <color=#ffcc00>x2</color>");
    }
    Text* toast = MakeRect("lb_message", MakeCanvas("Notice", 6), {500, 80})->AddComponent<Text>();
    toast->SetText("Not much cash");

    UIDrawList list;
    UIRenderCollector collector;
    const Vec2 onButton = ScreenAt({0, -500}), inList = ScreenAt({0, 100});
    // One frame of play: the gold counter ticks, the bar fills, the player
    // taps the button and drags the list; the interface is drawn.
    auto play = [&](int frame) {
        gold->SetText(frame % 2 ? "<sprite=0>101" : "<sprite=0>100");
        toast->SetText("Not much cash");
        bar->GetComponent<Image>()->fillAmount = 0.4f + 0.01f * static_cast<float>(frame % 10);
        switch (frame % 8) {
            case 0: Mouse(PointerEvent::Kind::Down, onButton); break;
            case 1: Mouse(PointerEvent::Kind::Up, onButton); break;
            case 2: Finger(PointerEvent::Kind::Down, inList); break;
            case 3:
            case 4:
            case 5: Finger(PointerEvent::Kind::Move, {inList.x, inList.y + 30.f * static_cast<float>(frame % 8 - 2)}); break;
            case 6: Finger(PointerEvent::Kind::Up, {inList.x, inList.y + 90.f}); break;
            default: Mouse(PointerEvent::Kind::Move, {inList.x, inList.y - 40.f}); break;
        }
        scene.Frame(1.0 / 60.0);
        collector.Build(scene, list);
    };
    for (int f = 0; f < 64; ++f) play(f);  // storage grows to its working size
    const int clicksBefore = clicks;
    const auto versionBefore = list.version();
    const size_t capacity = list.capacity();
    const TextGlyph* glyphs = gold->Layout().glyphs().data();
    const UIQuad* buffers[2] = {list.quads().data(), nullptr};
    bool sameBuffers = true;
    const size_t heap = HeapInUse();

    bool heapSteady = true;
    for (int f = 64; f < 128; ++f) {
        play(f);
        // The front and back storage swap; they are never replaced.
        const UIQuad* now = list.quads().data();
        if (now != buffers[0] && !buffers[1]) buffers[1] = now;
        sameBuffers = sameBuffers && (now == buffers[0] || now == buffers[1]);
        heapSteady = heapSteady && HeapInUse() == heap;
    }

    EXPECT_TRUE(heapSteady);
    EXPECT_TRUE(sameBuffers);
    EXPECT_EQ(list.capacity(), capacity);
    EXPECT_EQ(gold->Layout().glyphs().data(), glyphs);
    // The frames did real work: clicks, drags, changing labels, redraws.
    EXPECT_EQ(clicks, clicksBefore + 8);
    EXPECT_GT(list.version(), versionBefore);
    EXPECT_GT(gold->layoutCount(), 64);
    EXPECT_GT(list.size(), 20u);
}

}  // namespace
