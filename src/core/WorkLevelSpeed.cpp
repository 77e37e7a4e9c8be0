/*
 * Supplies a speed record's text key: Level 5 gives "5".
 */
#include "core/WorkLevelSpeed.h"

std::string WorkLevelSpeedInfo::GetKey() const { return std::to_string(Level); }
