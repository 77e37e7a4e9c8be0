/*
 * Forwards the static accessors to one slot, built on first use so that static initialisation
 * order does not matter.
 */
#include "engine/ads/AdService.h"

#include "engine/ServiceSlot.h"

namespace engine {
namespace {
ServiceSlot<AdService>& Slot() {
    static ServiceSlot<AdService> slot("ad service");
    return slot;
}
}  // namespace

AdService& AdService::Current() { return Slot().Current(); }
bool AdService::Installed() { return Slot().Installed(); }
void AdService::Use(AdService* service) { Slot().Use(service); }

}  // namespace engine
