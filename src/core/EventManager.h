/*
 * Delivers events to their handlers synchronously, in the order of registration. The first
 * registration for an event value creates its Event object and thereby fixes the payload type;
 * later calls with another type are refused. MakeHandler() gives a handler the id by which it can
 * be removed. Each change to a handler list builds a new list, so handlers may register or
 * unregister others while an emission runs. There is no locking, so calls belong on one thread.
 */
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/EventEnum.h"
#include "core/Singleton.h"

// Thrown where a payload mismatch must reach the caller (no-payload
// registration, unregistration).
class EventTypeMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Identity of a handler: its owner object and the operation it calls. Two
// handlers are equal when both match.
struct HandlerId {
    const void* owner = nullptr;
    // Must start zeroed: equality compares all 16 bytes, while Of() writes only as many as the
    // operation has. An 8-byte key leaves bytes 8 to 15 at zero.
    std::array<unsigned char, 16> op{};
    bool operator==(const HandlerId&) const = default;

    template <class M>
    static HandlerId Of(const void* owner, M member) {
        static_assert(sizeof(M) <= 16, "operation pointer too large");
        HandlerId id;
        id.owner = owner;
        std::memcpy(id.op.data(), &member, sizeof(M));
        return id;
    }
};

// T is the payload type, void for none. The inner conditional swaps void for int because both
// branches of the outer one must be valid types, and a reference to void is not.
template <class T>
struct EventHandler {
    using Fn = std::conditional_t<std::is_void_v<T>, std::function<void()>,
                                  std::function<void(const std::conditional_t<std::is_void_v<T>, int, T>&)>>;
    HandlerId id;
    Fn fn;
};

class EventManager : public Singleton<EventManager> {
public:
    // The owner is captured as a raw pointer, so it must stay alive while the handler is
    // registered. The id is built from the owner and method alone, so a handler made again from
    // the same pair can remove the first.
    template <class Owner>
    static EventHandler<void> MakeHandler(Owner* owner, void (Owner::*method)()) {
        return {HandlerId::Of(owner, method), [owner, method] { (owner->*method)(); }};
    }
    // Decay drops const and reference, so methods taking `int` and `const int&` both give an
    // EventHandler<int> and can share an event.
    template <class Owner, class K>
    static EventHandler<std::decay_t<K>> MakeHandler(Owner* owner, void (Owner::*method)(K)) {
        using T = std::decay_t<K>;
        return {HandlerId::Of(owner, method), [owner, method](const T& v) { (owner->*method)(v); }};
    }
    // A handler made from any callable; `key` tells handlers of one owner apart.
    template <class T = void, class F>
    static EventHandler<T> MakeHandler(const void* owner, uintptr_t key, F&& fn) {
        // A callable cannot be compared, so the key takes the place of the method in the id. Two
        // callables with the same owner and key count as equal and are removed together.
        return {HandlerId::Of(owner, key), typename EventHandler<T>::Fn(std::forward<F>(fn))};
    }

    void RegisterEvent(EventEnum eventType, EventHandler<void> handler);
    template <class T>
    void RegisterEvent(EventEnum eventType, EventHandler<T> handler);

    void UnRegisterEvent(EventEnum eventType, const HandlerId& handler);
    template <class T>
    void UnRegisterEvent(EventEnum eventType, const HandlerId& handler);

    void EmitEvent(EventEnum eventType);
    template <class T>
    void EmitEvent(EventEnum eventType, const T& args);

    // True when an event object exists for the value (for tests).
    bool HasEntry(EventEnum eventType) const { return Slot(eventType) != nullptr; }

private:
    struct EventBase {
        explicit EventBase(const std::type_info& k) : kind(&k) {}
        virtual ~EventBase() = default;
        // type_info objects last for the whole program, so the pointer stays valid. Compare what
        // it points to, not the addresses.
        const std::type_info* kind;
    };
    template <class T>
    struct Event final : EventBase {
        Event() : EventBase(typeid(T)), handlers(std::make_shared<const std::vector<EventHandler<T>>>()) {}
        // Copy-on-write: an emission keeps the list it started with alive.
        std::shared_ptr<const std::vector<EventHandler<T>>> handlers;
    };

    EventBase* Slot(EventEnum e) const;
    EventBase*& SlotRef(EventEnum e);
    static std::string KindName(const std::type_info& kind);
    static std::string CastError(const std::type_info& from, const std::type_info& to);

    template <class T>
    Event<T>* GetOrCreate(EventEnum e) {
        EventBase*& s = SlotRef(e);
        if (!s) {
            // owned_ keeps the object and the slot only points to it; when the vector grows, the
            // objects stay where they are. An event outlives its last handler, and so does its
            // payload type.
            owned_.push_back(std::make_unique<Event<T>>());
            s = owned_.back().get();
        }
        return *s->kind == typeid(T) ? static_cast<Event<T>*>(s) : nullptr;
    }
    template <class T>
    void Add(Event<T>* ev, EventHandler<T> h) {
        auto next = std::make_shared<std::vector<EventHandler<T>>>(*ev->handlers);
        next->push_back(std::move(h));
        ev->handlers = std::move(next);
    }
    template <class T>
    void Remove(Event<T>* ev, const HandlerId& id) {
        const auto& cur = *ev->handlers;
        bool any = false;
        for (const auto& h : cur) any = any || h.id == id;
        // An id that is not in the list is no error, and no new list is built.
        if (!any) return;
        // Drops every handler with this id and keeps the others in order: removing A from A, B, A
        // leaves B.
        auto next = std::make_shared<std::vector<EventHandler<T>>>();
        for (const auto& h : cur)
            if (!(h.id == id)) next->push_back(h);
        // This may free the list that `cur` refers to, so `cur` must not be used afterwards.
        ev->handlers = std::move(next);
    }

    std::array<EventBase*, kEventCount> slots_{};
    std::vector<std::unique_ptr<EventBase>> owned_;
};

template <class T>
void EventManager::RegisterEvent(EventEnum eventType, EventHandler<T> handler) {
    Event<T>* ev = GetOrCreate<T>(eventType);
    if (!ev) {
        // A mismatch is logged and the handler dropped, whereas the no-payload overload throws.
        ErrLog("e:" + CastError(*Slot(eventType)->kind, typeid(T)));
        return;
    }
    Add(ev, std::move(handler));
}

template <class T>
void EventManager::UnRegisterEvent(EventEnum eventType, const HandlerId& handler) {
    EventBase* s = Slot(eventType);
    if (!s) return;
    if (*s->kind != typeid(T)) throw EventTypeMismatch(CastError(*s->kind, typeid(T)));
    Remove(static_cast<Event<T>*>(s), handler);
}

template <class T>
void EventManager::EmitEvent(EventEnum eventType, const T& args) {
    EventBase* s = Slot(eventType);
    if (!s) return;
    // The type must match exactly, without conversion: an event registered for double refuses an
    // emission whose argument is deduced as int.
    if (*s->kind != typeid(T)) {
        ErrLog("发送事件的参数有错误 注册事件应该是无参数版本 :" + CastError(*s->kind, typeid(T)));
        return;
    }
    // The copied pointer keeps this list alive to the end of the loop. A handler added meanwhile
    // waits for the next emission, and one removed meanwhile is still called in this one.
    auto snapshot = static_cast<Event<T>*>(s)->handlers;
    for (const auto& h : *snapshot) h.fn(args);
}
