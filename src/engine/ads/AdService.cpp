#include "engine/ads/AdService.h"

#include "engine/ads/ScriptedAdService.h"

namespace engine {
namespace {
struct Installed {
    ScriptedAdService fallback;
    AdService* current = nullptr;
};
Installed& TheInstalled() {
    static Installed i;
    return i;
}
}  // namespace

AdService& AdService::Current() {
    Installed& i = TheInstalled();
    return i.current ? *i.current : i.fallback;
}

void AdService::Use(AdService* service) { TheInstalled().current = service; }

}  // namespace engine
