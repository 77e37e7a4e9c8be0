#include "engine/ui/ApproxFontMetrics.h"

namespace engine {
namespace {

// Advance in ems of the printable ASCII range, after DejaVu Sans.
constexpr float kAscii[95] = {
    0.318f, 0.401f, 0.460f, 0.838f, 0.636f, 0.950f, 0.780f, 0.275f, 0.390f, 0.390f, 0.500f, 0.838f,  //  !"#$%&'()*+
    0.318f, 0.361f, 0.318f, 0.337f,                                                                  // ,-./
    0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f, 0.636f,                  // 0-9
    0.337f, 0.337f, 0.838f, 0.838f, 0.838f, 0.531f, 1.000f,                                          // :;<=>?@
    0.684f, 0.686f, 0.698f, 0.770f, 0.632f, 0.575f, 0.775f, 0.752f, 0.295f, 0.295f, 0.656f, 0.557f,  // A-L
    0.863f, 0.748f, 0.787f, 0.603f, 0.787f, 0.695f, 0.635f, 0.611f, 0.732f, 0.684f, 0.989f, 0.685f,  // M-X
    0.611f, 0.685f,                                                                                  // YZ
    0.390f, 0.337f, 0.390f, 0.838f, 0.500f, 0.500f,                                                  // [\]^_`
    0.613f, 0.635f, 0.550f, 0.635f, 0.615f, 0.352f, 0.635f, 0.634f, 0.278f, 0.278f, 0.579f, 0.278f,  // a-l
    0.974f, 0.634f, 0.612f, 0.635f, 0.635f, 0.411f, 0.521f, 0.392f, 0.634f, 0.592f, 0.818f, 0.592f,  // m-x
    0.592f, 0.525f,                                                                                  // yz
    0.636f, 0.337f, 0.636f, 0.838f,                                                                  // {|}~
};

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

float ApproxFontMetrics::Advance(char32_t c, float size) const {
    if (c >= 0x20 && c < 0x7F) return kAscii[c - 0x20] * size;
    if (c == '\t') return 4.f * kAscii[0] * size;
    if (c < 0x20 || c == 0x7F || c == 0x200B) return 0.f;
    if (IsWide(c)) return size;
    return 0.62f * size;
}

float ApproxFontMetrics::LineHeight(float size) const { return 1.164f * size; }

float ApproxFontMetrics::Ascent(float size) const { return 0.928f * size; }

}  // namespace engine
