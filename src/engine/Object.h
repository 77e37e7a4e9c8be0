#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/TypeName.h"

namespace engine {

class Object;

// Thrown when code uses a Ref whose object is gone (or was never set). The
// guarded per-frame hook of the game catches and reports it.
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Handle {
    Object* ptr = nullptr;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object() : handle_(std::make_shared<Handle>(Handle{this})) {}
    // Copies get an identity of their own.
    Object(const Object&) : handle_(std::make_shared<Handle>(Handle{this})) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { handle_->ptr = nullptr; }

    const std::shared_ptr<Handle>& handle() const { return handle_; }
    // Marks the object as gone: every Ref to it reads null from now on.
    void Invalidate() { handle_->ptr = nullptr; }
    bool IsAlive() const { return handle_->ptr != nullptr; }

private:
    std::shared_ptr<Handle> handle_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : h_(o ? o->handle() : nullptr) {}
    Object* object() const { return h_ && h_->ptr ? h_->ptr : nullptr; }
    void Reset(const Object* o = nullptr) {
        h_ = o ? o->handle() : nullptr;
        cast_ = nullptr;
    }
    bool IsSet() const { return h_ != nullptr; }

protected:
    std::shared_ptr<Handle> h_;
    // The target as the Ref's own type, once found: a handle only ever
    // points at its one object, whose class does not change while it lives.
    mutable void* cast_ = nullptr;
};

// Weak handle to an object or component: reads null once its target is
// destroyed; using it then throws NullReference.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}

    T* get() const {
        Object* o = object();
        if (!o) return nullptr;
        if (!cast_) cast_ = dynamic_cast<T*>(o);
        return static_cast<T*>(cast_);
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

private:
    T* Checked() const {
        T* p = get();
        if (!p) throw NullReference("The object of type '" + TypeNameOf(typeid(T)) +
                                    "' has been destroyed or was never assigned.");
        return p;
    }
};

// Run-time state that must not be copied when a component is copied
// (subscriptions, caches): a copy starts from a default value.
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) : value() {}
    Transient& operator=(const Transient&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace engine
