/*
 * Turns a factory record's integer ID into a decimal text key.
 */
#include "core/FactoryConfig.h"

std::string FactoryConfigInfo::GetKey() const { return std::to_string(ID); }
