#pragma once
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace uitest {

using namespace engine;

// A scene with the reference-sized screen, clean input and helpers to build
// canvases, rectangles and buttons.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Input::SetDeviceType(DeviceType::Desktop);
        Input::SetSimulateMouseWithTouches(true);
        Screen::width = Screen::kReferenceWidth;
        Screen::height = Screen::kReferenceHeight;
    }
    void TearDown() override {
        Input::Reset();
        Screen::width = Screen::kReferenceWidth;
        Screen::height = Screen::kReferenceHeight;
    }

    GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject* g = scene.CreateObject(name, nullptr, true);
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return g;
    }

    static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

    // A rectangle with both anchors at `anchor` (parent fractions), `size` and `pos`.
    GameObject* MakeRect(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f},
                         Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* g = scene.CreateObject(name, parent, true);
        RectTransform* rt = RT(g);
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return g;
    }

    GameObject* MakeStretch(const char* name, GameObject* parent) {
        GameObject* g = scene.CreateObject(name, parent, true);
        RectTransform* rt = RT(g);
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        rt->SetAnchoredPosition({0, 0});
        return g;
    }

    GameObject* MakeImage(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {}) {
        GameObject* g = MakeRect(name, parent, size, pos);
        g->AddComponent<Image>();
        return g;
    }

    // An image with a button that counts its clicks in `clicks`.
    Button* MakeButton(const char* name, GameObject* parent, Vec2 size, Vec2 pos, int& clicks) {
        GameObject* g = MakeImage(name, parent, size, pos);
        auto* b = g->AddComponent<Button>();
        b->onClick->AddListener([&clicks] { ++clicks; });
        return b;
    }

    EventSystem* MakeEventSystem() { return scene.CreateObject("EventSystem")->AddComponent<EventSystem>(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0 / 60.0);
    }

    // Screen point of a position on a reference-sized screen-space canvas
    // (canvas units from the centre of the screen).
    static Vec2 ScreenAt(Vec2 canvasPos) {
        return {Screen::width * 0.5f + canvasPos.x, Screen::height * 0.5f + canvasPos.y};
    }

    static void Mouse(PointerEvent::Kind kind, Vec2 p) { InputQueue::Push(PointerEvent::Mouse(kind, p)); }
    static void Finger(PointerEvent::Kind kind, Vec2 p, int id = 0) {
        InputQueue::Push(PointerEvent::Finger(kind, p, id));
    }
    // Press and release at one point, a frame each.
    void Tap(Vec2 p) {
        Mouse(PointerEvent::Kind::Down, p);
        Frame();
        Mouse(PointerEvent::Kind::Up, p);
        Frame();
    }

    Scene scene;
};

}  // namespace uitest
