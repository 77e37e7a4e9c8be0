/*
 * Supplies a hint record's text key: ID 7 gives "7".
 */
#include "core/TipGuideConfig.h"

std::string TipGuideConfigInfo::GetKey() const { return std::to_string(ID); }
