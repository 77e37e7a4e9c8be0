/*
 * Runs the settings' field list with the configuration reader as its visitor.
 */
#include "core/GameConfig.h"

#include "core/ConfigReader.h"

void GameConfig::Read(ConfigReader& reader) { Fields(reader); }
