/*
 * Turns a config entry's ID into its text key.
 */
#include "core/AchievementConfig.h"

std::string AchievementConfigInfo::GetKey() const { return std::to_string(ID); }
