/*
 * Supplies a sprite record's text key: its ImageName, unchanged.
 */
#include "core/SpriteConfig.h"

std::string SpriteInfo::GetKey() const { return ImageName; }
