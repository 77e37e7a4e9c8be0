/*
 * Uses the sound's name, unchanged, as its record key.
 */
#include "core/Sound.h"

std::string SoundInfo::GetKey() const { return SoundName; }
