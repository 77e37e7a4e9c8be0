/*
 * Turns a wheel segment's integer ID into a decimal text key.
 */
#include "core/SpinConfig.h"

std::string SpinInfo::GetKey() const { return std::to_string(ID); }
