/*
 * Implements the no-payload side of event dispatch and the lookups shared with the templates in
 * the header. Payload kinds are compared by type_info, with void standing for none. Here a
 * mismatch throws on registration and removal but is only logged on emission, so the emitting code
 * carries on.
 */
#include "core/EventManager.h"

#include "engine/TypeName.h"

// An out-of-range value looks like an event without registrations, so emitting or removing it does
// nothing. SlotRef() throws instead, because a registration needs a real slot to fill.
EventManager::EventBase* EventManager::Slot(EventEnum e) const {
    int i = static_cast<int>(e);
    return i >= 0 && i < kEventCount ? slots_[i] : nullptr;
}

EventManager::EventBase*& EventManager::SlotRef(EventEnum e) {
    int i = static_cast<int>(e);
    if (i < 0 || i >= kEventCount) throw std::out_of_range("event value out of range: " + std::to_string(i));
    return slots_[i];
}

std::string EventManager::KindName(const std::type_info& kind) {
    if (kind == typeid(void)) return "EventClass";
    return "EventClass<" + engine::TypeNameOf(kind) + ">";
}

std::string EventManager::CastError(const std::type_info& from, const std::type_info& to) {
    return "Unable to cast object of type '" + KindName(from) + "' to type '" + KindName(to) + "'.";
}

void EventManager::RegisterEvent(EventEnum eventType, EventHandler<void> handler) {
    Event<void>* ev = GetOrCreate<void>(eventType);
    // GetOrCreate() returns null only for a slot already holding another kind, so Slot() is not
    // null here.
    if (!ev) throw EventTypeMismatch(CastError(*Slot(eventType)->kind, typeid(void)));
    Add(ev, std::move(handler));
}

void EventManager::UnRegisterEvent(EventEnum eventType, const HandlerId& handler) {
    UnRegisterEvent<void>(eventType, handler);
}

void EventManager::EmitEvent(EventEnum eventType) {
    EventBase* s = Slot(eventType);
    if (!s) return;
    if (*s->kind != typeid(void)) {
        ErrLog("eventType:" + std::string(EventName(eventType)));
        ErrLog("发送事件的参数有错误 注册事件应该是有参数版本 :" + CastError(*s->kind, typeid(void)));
        return;
    }
    auto snapshot = static_cast<Event<void>*>(s)->handlers;
    for (const auto& h : *snapshot) h.fn();
}
