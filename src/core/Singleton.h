#pragma once
#include <functional>
#include <memory>

#include "core/EventEnum.h"
#include "core/LogClass.h"

class EventManager;

class ISingleton : public LogClass {
public:
    virtual void Init() {}
};

// Keeps the reset hooks of every plain singleton so that a test or the
// driver's restart can start the game over in the same process.
class SingletonRegistry {
public:
    static void Add(std::function<void()> reset);
    // Releases every plain singleton, the most recently created first.
    static void ResetAll();
};

template <class T>
class Singleton : public ISingleton {
public:
    // Created on first access, never released during a run. Does not call Init().
    static T& Instance() {
        if (!_instance) {
            _instance.reset(new T());
            SingletonRegistry::Add([] { _instance.reset(); });
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

    // Subscriptions of a plain manager last for the life of the program.
    template <class Owner, class Bus = EventManager>
    void RegEvent(EventEnum eventType, Owner* owner, void (Owner::*method)()) {
        Bus::Instance().RegisterEvent(eventType, Bus::MakeHandler(owner, method));
    }
    template <class K, class Owner, class Bus = EventManager>
    void RegEvent(EventEnum eventType, Owner* owner, void (Owner::*method)(K)) {
        Bus::Instance().template RegisterEvent<std::decay_t<K>>(eventType, Bus::MakeHandler(owner, method));
    }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
};
