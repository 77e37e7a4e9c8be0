/*
 * Supplies a task's text key: its enum value's name, not number.
 */
#include "core/TaskConfig.h"

std::string TaskConfigInfo::GetKey() const { return EnumName(TaskEnum); }
