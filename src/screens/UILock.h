#pragma once
#include <string>

#include "engine/Math.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

// The celebration after a workshop unlocks: the workshop's model on the
// preview stage, which turns as the player drags sideways. From workshop 5
// on, closing it plays an ad when one is ready; that ad pays nothing.
class UILock : public BaseUI {
    GW_COMPONENT(UILock)
public:
    static std::string getPath() { return "UI/UILock"; }

    // The last touch position, screen pixels.
    engine::Vec3 _prevPosition{};

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void OnClose() override;

    void OnTouchStart(engine::Vec3 position);
    void OnTouchMove(engine::Vec3 position);
    void OnTouchEnd(engine::Vec3 position);
    void ADFinish(AdWatchType adWatchType);

    void Fields(engine::FieldVisitor& v) override;
};
