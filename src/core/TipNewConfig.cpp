/*
 * Supplies a popup text's key: ID 3 gives "3".
 */
#include "core/TipNewConfig.h"

std::string TipNewConfigInfo::GetKey() const { return std::to_string(ID); }
