#pragma once

// Vibration patterns the game asks for. Only the light impact is in use (a
// workshop level-up).
enum class HapticType { LightImpact = 0 };
