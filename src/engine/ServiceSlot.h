#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Asked for an outside facility (store, clock, ads, audio, haptics) that
// nobody installed: the launcher (or a test) picks every one at start-up, and
// nothing stands in for a missing one.
class MissingService : public std::logic_error {
public:
    explicit MissingService(const std::string& what)
        : std::logic_error("no " + what + " installed (the launcher installs one at start-up)") {}
};

// The one installed implementation of a facility. `Use` installs (nullptr
// removes); `Current` hands it out, and throws MissingService when there is
// none.
template <class T>
class ServiceSlot {
public:
    explicit constexpr ServiceSlot(const char* what) : what_(what) {}

    T& Current() const {
        if (!current_) throw MissingService(what_);
        return *current_;
    }
    bool Installed() const { return current_ != nullptr; }
    T* Get() const { return current_; }
    void Use(T* service) { current_ = service; }
    const char* What() const { return what_; }

private:
    T* current_ = nullptr;
    const char* what_;
};

}  // namespace engine
