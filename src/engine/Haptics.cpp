/*
 * Forwards the static Haptics accessors to one function-local ServiceSlot, built on first use, so
 * all of them work on the same slot.
 */
#include "engine/Haptics.h"

#include "engine/ServiceSlot.h"

namespace engine {
namespace {
ServiceSlot<Haptics>& Slot() {
    static ServiceSlot<Haptics> slot("haptics");
    return slot;
}
}  // namespace

Haptics& Haptics::Current() { return Slot().Current(); }
bool Haptics::Installed() { return Slot().Installed(); }
void Haptics::Use(Haptics* haptics) { Slot().Use(haptics); }

}  // namespace engine
