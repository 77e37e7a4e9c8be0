/*
 * Forwards to the singleton instance, which owns the routines started here; stopping by name
 * therefore searches that owner's routines, while stopping by id asks the scene's runner directly.
 */
#include "core/CoDelegator.h"

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine, std::string name) {
    return Instance().StartCoroutine(std::move(routine), std::move(name));
}

void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) { Instance().StopCoroutine(handle); }
void CoDelegator::StopCoroutineEx(const std::string& name) { Instance().StopCoroutine(name); }
void CoDelegator::StopCoroutineEx(uintptr_t routineId) {
    engine::Scene::Current().routines().StopRoutine(routineId);
}
