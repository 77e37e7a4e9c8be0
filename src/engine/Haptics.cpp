#include "engine/Haptics.h"

#include "engine/LogHaptics.h"

namespace engine {
namespace {
struct Installed {
    LogHaptics fallback;
    Haptics* current = nullptr;
};
Installed& TheInstalled() {
    static Installed i;
    return i;
}
}  // namespace

Haptics& Haptics::Current() {
    Installed& i = TheInstalled();
    return i.current ? *i.current : i.fallback;
}

void Haptics::Use(Haptics* haptics) { TheInstalled().current = haptics; }

}  // namespace engine
