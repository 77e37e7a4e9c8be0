/*
 * Supplies a research record's key: the type's name, without the FactoryID.
 */
#include "core/UpgradeConfig.h"

std::string UpgradeConfigInfo::GetKey() const { return EnumName(ResearchType); }
