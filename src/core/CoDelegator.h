#pragma once
#include <string>

#include "core/SingletonMonoBehavior.h"
#include "engine/Routine.h"

// Runs resumable routines for code that is not itself a scene behaviour.
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
    GW_COMPONENT(CoDelegator)
public:
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {});
    static void StopCoroutineEx(engine::RoutineHandle handle);
    static void StopCoroutineEx(const std::string& name);
    // Stops the routine whose Routine::id() was `routineId`.
    static void StopCoroutineEx(uintptr_t routineId);
};
