/*
 * Ties a behaviour to its buttons, bus events, routines and log lines. Awake connects the listed
 * buttons to the virtual OnClick; enabling and disabling then register and unregister whatever
 * EventList holds. Update runs OnUpdate inside a try block and turns its exceptions into a log
 * line and a notifier call. Routines go to the current scene's runner with this behaviour as their
 * owner.
 */
#include "core/BaseMonBehaviour.h"

#include "core/LogClass.h"
#include "engine/FrameGuard.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

namespace {
// One notifier for the frame hooks here and every other guarded call.
const engine::FrameGuard::Notifier& Notifier() { return engine::FrameGuard::notifier(); }
}  // namespace

void BaseMonBehaviour::SetErrorNotifier(std::function<void(const std::string&)> notifier) {
    engine::FrameGuard::SetNotifier(std::move(notifier));
}

void BaseMonBehaviour::Awake() {
    for (auto& b : addBtnListenerList) {
        engine::Button* button = b.get();
        if (!button) continue;
        // The button may fire after either object is destroyed, so the listener holds Refs and
        // tests both at click time. The name is also read then, so a renamed button reports its
        // new name.
        engine::Ref<BaseMonBehaviour> self(this);
        engine::Ref<engine::Button> btn(button);
        button->onClick->AddListener(
            [self, btn] {
                if (self && btn) self->OnClick(btn->name());
            },
            reinterpret_cast<uintptr_t>(this));
    }
}

void BaseMonBehaviour::OnEnable() {
    for (auto& a : *EventList) a->RegisterEvent();
}

void BaseMonBehaviour::OnDisable() {
    for (auto& a : *EventList) a->UnRegisterEvent();
}

void BaseMonBehaviour::Update() {
    if (gamePaused) return;
    try {
        OnUpdate();
    } catch (const std::exception& e) {
        // Caught by reference, so typeid gives the class actually thrown, not std::exception.
        ErrLog("发送错误:" + engine::TypeNameOf(typeid(e)) + ": " + e.what());
        // The notifier may be unset, and calling an empty std::function would itself throw.
        if (Notifier()) Notifier()(std::string("游戏发生错误:") + e.what());
    } catch (...) {
        ErrLog("发送错误:unknown error");
        if (Notifier()) Notifier()("游戏发生错误:unknown error");
    }
}

void BaseMonBehaviour::OnClick(const std::string& name) { WarnLog("有按钮被响应但是方法没有被重写:" + name); }

void BaseMonBehaviour::OnAnimationFinish(engine::Component*) {
    WarnLog("动画结束 OnAnimationFinish 方法回调没有重写");
}

void BaseMonBehaviour::OnModelAnimationEvent(engine::Component*, const std::string&) {
    WarnLog("动画事件 OnModelAnimationEvent 方法回调没有重写");
}

// typeid(*this) gives the most derived class, so lines carry the concrete behaviour's name.
void BaseMonBehaviour::Log(std::string_view m) const {
    LogClass::Log(m, engine::TypeNameOf(typeid(*this)), name());
}
void BaseMonBehaviour::WarnLog(std::string_view m) const {
    LogClass::WarnLog(m, engine::TypeNameOf(typeid(*this)), name());
}
void BaseMonBehaviour::ErrLog(std::string_view m) const {
    LogClass::ErrLog(m, engine::TypeNameOf(typeid(*this)), name());
}

engine::RoutineHandle BaseMonBehaviour::StartCoroutine(engine::Routine routine, std::string name) {
    return engine::Scene::Current().routines().Start(std::move(routine), this, std::move(name));
}
void BaseMonBehaviour::StopCoroutine(engine::RoutineHandle handle) { engine::Scene::Current().routines().Stop(handle); }
void BaseMonBehaviour::StopCoroutine(const std::string& name) {
    // The name is looked up for this owner, whereas stopping by handle passes no owner.
    engine::Scene::Current().routines().Stop(this, name);
}
void BaseMonBehaviour::StopAllCoroutines() { engine::Scene::Current().routines().StopAll(this); }

void BaseMonBehaviour::Fields(engine::FieldVisitor& v) { v("addBtnListenerList", addBtnListenerList); }
