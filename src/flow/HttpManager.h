#pragma once
#include <string>

#include "core/Singleton.h"
#include "engine/Routine.h"

// Web requests as resumable routines: start one through CoDelegator.Coroutine
// and it logs the answer (or the error) when the transfer ends on a later
// frame. Nothing is reported back to the caller.
class HttpManager : public Singleton<HttpManager> {
public:
    engine::Routine PostRequest(std::string url, std::string json);
    engine::Routine GetRequest(std::string url);
};
