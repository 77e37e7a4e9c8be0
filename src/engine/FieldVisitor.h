#pragma once
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/TrackedVec.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

// What a reference field may point at, so a template path can be resolved to
// the right object (the game object itself, its transform or a component).
struct RefType {
    const char* name;
    Object* (*resolve)(GameObject* target);
};

// The object a reference of some type finds on `target`: its first live
// component that `cast` accepts, or the game object itself when `cast` is
// null. Defined with the game object.
Object* ResolveRefTarget(GameObject* target, Object* (*cast)(Object*));

// The reference type of T, declared and defined here so that every field list
// that names a Ref<T> links without further includes.
template <class T>
const RefType& RefTypeOf() {
    static const RefType type{typeid(T).name(), [](GameObject* g) -> Object* {
                                  if constexpr (std::is_same_v<T, GameObject>)
                                      return ResolveRefTarget(g, nullptr);
                                  else
                                      return ResolveRefTarget(
                                          g, [](Object* o) -> Object* { return dynamic_cast<T*>(o); });
                              }};
    return type;
}

// One named value of an enumeration a template may write by name.
struct EnumValueName {
    int value;
    std::string_view name;
};

// The names of an enumeration's values for templates. Specialise it with
// `static std::span<const EnumValueName> Get()`; an enumeration without it is
// written as a number only.
template <class E>
struct TemplateEnumNames {};

template <class E>
concept NamedTemplateEnum = requires { TemplateEnumNames<E>::Get(); };

// Type-erased view of a std::vector<Ref<T>> field.
class RefListBase {
public:
    virtual ~RefListBase() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual RefBase& at(size_t i) = 0;
};

template <class T>
class RefList final : public RefListBase {
public:
    explicit RefList(std::vector<Ref<T>>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    RefBase& at(size_t i) override { return v_[i]; }

private:
    std::vector<Ref<T>>& v_;
};

// Each component lists its fields once (Fields(FieldVisitor&)); the same list
// loads it from a template, remaps references on copy and dumps it for the
// driver.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, RefBase& ref, const RefType& type) = 0;
    virtual void Field(const char* name, RefListBase& list, const RefType& type) = 0;
    // An enumeration with names: a visitor that reads text may take a name
    // (the template loader); every other visitor sees the number.
    virtual void Field(const char* name, int& v, std::span<const EnumValueName> /*names*/) { Field(name, v); }

    template <class T>
    void operator()(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            auto i = static_cast<int>(v);
            if constexpr (NamedTemplateEnum<T>)
                Field(name, i, TemplateEnumNames<T>::Get());
            else
                Field(name, i);
            v = static_cast<T>(i);
        } else {
            Field(name, v);
        }
    }
    // Tracked fields are visited through a plain copy, so that what the
    // visitor writes is counted as a change.
    template <class T>
    void operator()(const char* name, Tracked<T>& v) {
        T plain = v;
        (*this)(name, plain);
        v = plain;
    }
    void operator()(const char* name, TrackedVec2& v) { VisitCopy<Vec2>(name, v); }
    void operator()(const char* name, TrackedVec3& v) { VisitCopy<Vec3>(name, v); }
    template <class T>
    void operator()(const char* name, Ref<T>& r) {
        Field(name, r, RefTypeOf<T>());
    }
    template <class T>
    void operator()(const char* name, std::vector<Ref<T>>& list) {
        RefList<T> adapter(list);
        Field(name, adapter, RefTypeOf<T>());
    }

private:
    template <class Plain, class TrackedT>
    void VisitCopy(const char* name, TrackedT& v) {
        Plain plain = v;
        Field(name, plain);
        v = plain;
    }
};

// A visitor that ignores everything but references (used for remapping).
class RefOnlyVisitor : public FieldVisitor {
public:
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, bool&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vec2&) override {}
    void Field(const char*, Vec3&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    using FieldVisitor::Field;
};

}  // namespace engine
