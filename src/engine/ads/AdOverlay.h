#pragma once
#include <functional>

#include "engine/Component.h"

namespace engine {

class Button;
class Scene;
class Text;

// The full-screen "ad" of the LocalAdService: a dark panel over everything,
// the title "Rewarded video", a countdown of whole seconds and a close button.
// It counts down in real time, so it plays on while the game is paused, and
// the panel takes every touch, so nothing behind it can be pressed.
//
// It ends exactly once: Completed when the countdown runs out, Closed when the
// player closes it first, Interrupted when it is destroyed before either (the
// scene is torn down). It destroys itself when it ends.
class AdOverlay : public Component {
    GW_COMPONENT(AdOverlay)
public:
    enum class Result { Completed, Closed, Interrupted };
    using FinishHandler = std::function<void(Result)>;

    static constexpr const char* kObjectName = "RewardedAdOverlay";
    static constexpr const char* kCloseButtonName = "btnCloseAd";
    // Above every form layer.
    static constexpr int kSortingOrder = 30000;

    Ref<Text> countdown;
    Ref<Button> closeButton;
    // Time::realtimeSinceStartup at which the reward is earned.
    double endTime = 0.0;

    // Builds the overlay at the top level of `scene`, playing for `seconds`.
    static AdOverlay* Create(Scene& scene, double seconds, FinishHandler onFinish);

    // Whole seconds left, rounded up (what the label shows).
    int SecondsLeft() const;
    // The player gave up: ends the ad without the reward.
    void Close();
    // Forgets the handler: the overlay can still be closed or run out, but
    // tells nobody (its service is going away).
    void Release() { *onFinish_ = nullptr; }
    bool finished() const { return *finished_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

private:
    void Finish(Result result);
    void ShowSeconds();

    Transient<FinishHandler> onFinish_;
    Transient<bool> finished_;
    int shownSeconds_ = -1;
};

}  // namespace engine
