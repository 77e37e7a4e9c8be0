#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/EventFunAdapter.h"
#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/Routine.h"

// Base of every scene behaviour: button clicks by name, bus subscriptions
// that follow the behaviour's enabled state, and a guarded per-frame hook.
class BaseMonBehaviour : public engine::Component {
public:
    // Buttons wired to OnClick at creation (set where the template is authored).
    std::vector<engine::Ref<engine::Button>> addBtnListenerList;

    // True while the application is in the background; OnUpdate is skipped.
    static inline bool gamePaused = false;
    // Receives "游戏发生错误:" + message when an OnUpdate fails (the chat notifier).
    static void SetErrorNotifier(std::function<void(const std::string&)> notifier);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The guarded frame step: skipped while paused, errors logged and reported.
    void Update() override;

    virtual void OnClick(const std::string& name);
    virtual void OnAnimationFinish(engine::Component* animation);
    virtual void OnModelAnimationEvent(engine::Component* animation, const std::string& args);
    virtual void OnUpdate() {}
    // Update only forwards to OnUpdate: a class that overrides neither has
    // nothing to do each frame (the many pools and managers), and the
    // scene's frame walk leaves it out.
    template <class T>
    static constexpr bool UpdatesEachFrame() {
        using Own = void (BaseMonBehaviour::*)();
        return !std::is_same_v<decltype(&T::Update), Own> || !std::is_same_v<decltype(&T::OnUpdate), Own>;
    }

    void Log(std::string_view message) const;
    void WarnLog(std::string_view message) const;
    void ErrLog(std::string_view message) const;

    // Subscriptions become active on the next enable and stop on disable.
    template <class Owner>
    void RegEvent(EventEnum eventType, Owner* owner, void (Owner::*method)()) {
        EventList->push_back(
            std::make_unique<EventFunAdapterWithNoArg>(eventType, EventManager::MakeHandler(owner, method)));
    }
    template <class K, class Owner>
    void RegEvent(EventEnum eventType, Owner* owner, void (Owner::*method)(K)) {
        using T = std::decay_t<K>;
        EventList->push_back(std::make_unique<EventFunAdapter<T>>(eventType, EventManager::MakeHandler(owner, method)));
    }

    // Routines owned by this behaviour (stopped when its object is destroyed or deactivated).
    engine::RoutineHandle StartCoroutine(engine::Routine routine, std::string name = {});
    void StopCoroutine(engine::RoutineHandle handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    void Fields(engine::FieldVisitor& v) override;

protected:
    engine::Transient<std::vector<std::unique_ptr<IEventInter>>> EventList;
};
