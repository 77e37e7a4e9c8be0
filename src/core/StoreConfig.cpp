/*
 * Supplies a store offer's text key: ID 12 gives "12".
 */
#include "core/StoreConfig.h"

std::string StoreConfigInfo::GetKey() const { return std::to_string(ID); }
