/*
 * Supplies a workshop record's text key: ID 11 gives "11".
 */
#include "core/WorkShopConfig.h"

std::string WorkShopConfigInfo::GetKey() const { return std::to_string(ID); }
