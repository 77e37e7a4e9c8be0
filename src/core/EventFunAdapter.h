/*
 * Pairs one handler with one event, so that a caller can subscribe and unsubscribe through
 * IEventInter without knowing the payload type. Both calls go to the EventManager singleton, and
 * removal works by the handler's id, not by the function.
 */
#pragma once
#include "core/EventManager.h"
#include "core/LogClass.h"

// A subscription that can be switched on and off.
class IEventInter {
public:
    virtual ~IEventInter() = default;
    virtual void RegisterEvent() = 0;
    virtual void UnRegisterEvent() = 0;
};

class EventFunAdapterWithNoArg : public LogClass, public IEventInter {
public:
    EventFunAdapterWithNoArg(EventEnum type, EventHandler<void> handler)
        : action(std::move(handler)), eventType(type) {}
    // Passes a copy, so `action` keeps its id for the later removal. Registering twice adds the
    // handler twice; one UnRegisterEvent() removes both.
    void RegisterEvent() override { EventManager::Instance().RegisterEvent(eventType, action); }
    void UnRegisterEvent() override { EventManager::Instance().UnRegisterEvent(eventType, action.id); }

    EventHandler<void> action;
    EventEnum eventType;
};

template <class T>
class EventFunAdapter : public LogClass, public IEventInter {
public:
    EventFunAdapter(EventEnum type, EventHandler<T> handler) : action(std::move(handler)), eventType(type) {}
    void RegisterEvent() override { EventManager::Instance().RegisterEvent<T>(eventType, action); }
    void UnRegisterEvent() override { EventManager::Instance().UnRegisterEvent<T>(eventType, action.id); }

    EventHandler<T> action;
    EventEnum eventType;
};
