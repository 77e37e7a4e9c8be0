/*
 * Estimates text measurements from built-in tables instead of a font file. Advance looks up
 * printable ASCII per face and falls back to fixed widths by kind of character for the rest, while
 * line height and ascent are one factor per face. The tables are in ems, so each result is a
 * factor times `size` and comes out in the same unit.
 */
#include "engine/ui/ApproxFontMetrics.h"

namespace engine {
namespace {

// Advance in ems of the printable ASCII range, after DejaVu Sans.
constexpr float kBody[95] = {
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

// The same after Comfortaa Bold.
constexpr float kDisplay[95] = {
    0.293f, 0.288f, 0.273f, 0.717f, 0.636f, 0.859f, 0.731f, 0.156f, 0.273f, 0.273f, 0.381f, 0.547f,
    0.245f, 0.391f, 0.238f, 0.469f, 0.578f, 0.393f, 0.588f, 0.599f, 0.653f, 0.629f, 0.581f, 0.547f,
    0.581f, 0.581f, 0.195f, 0.195f, 0.547f, 0.508f, 0.547f, 0.547f, 1.094f, 0.703f, 0.723f, 0.777f,
    0.783f, 0.700f, 0.625f, 0.777f, 0.871f, 0.304f, 0.626f, 0.667f, 0.642f, 0.982f, 0.830f, 0.921f,
    0.623f, 0.921f, 0.632f, 0.688f, 0.661f, 0.845f, 0.737f, 0.938f, 0.716f, 0.670f, 0.742f, 0.321f,
    0.469f, 0.321f, 0.469f, 0.469f, 0.273f, 0.675f, 0.703f, 0.601f, 0.703f, 0.621f, 0.367f, 0.675f,
    0.683f, 0.302f, 0.287f, 0.569f, 0.300f, 0.938f, 0.682f, 0.675f, 0.703f, 0.703f, 0.486f, 0.543f,
    0.401f, 0.682f, 0.548f, 0.728f, 0.557f, 0.539f, 0.540f, 0.391f, 0.391f, 0.391f, 0.469f,
};

// The same after WenQuanYi Micro Hei.
constexpr float kCjk[95] = {
    0.260f, 0.270f, 0.402f, 0.646f, 0.551f, 0.826f, 0.703f, 0.227f, 0.301f, 0.301f, 0.551f, 0.551f,
    0.250f, 0.322f, 0.269f, 0.374f, 0.551f, 0.551f, 0.551f, 0.551f, 0.551f, 0.551f, 0.551f, 0.551f,
    0.551f, 0.551f, 0.269f, 0.269f, 0.551f, 0.551f, 0.551f, 0.426f, 0.867f, 0.608f, 0.622f, 0.604f,
    0.685f, 0.528f, 0.492f, 0.690f, 0.702f, 0.339f, 0.271f, 0.580f, 0.492f, 0.871f, 0.729f, 0.743f,
    0.577f, 0.742f, 0.590f, 0.520f, 0.520f, 0.699f, 0.568f, 0.884f, 0.547f, 0.527f, 0.540f, 0.304f,
    0.374f, 0.304f, 0.533f, 0.412f, 0.578f, 0.531f, 0.586f, 0.463f, 0.586f, 0.536f, 0.330f, 0.519f,
    0.589f, 0.259f, 0.259f, 0.497f, 0.259f, 0.896f, 0.589f, 0.578f, 0.586f, 0.586f, 0.399f, 0.452f,
    0.339f, 0.589f, 0.479f, 0.747f, 0.500f, 0.489f, 0.441f, 0.354f, 0.551f, 0.354f, 0.551f,
};

// `ascii` points to 95 advances, the first for the space (0x20) and the last for the tilde (0x7E).
struct FaceTable {
    const float* ascii;
    float lineHeight, ascent;
};
// Looked up by the numeric value of FontFace, so the rows must keep the order of that enum.
constexpr FaceTable kFaces[kFontFaceCount] = {
    {kBody, 1.164f, 0.928f},
    {kDisplay, 1.115f, 0.881f},
    {kCjk, 1.173f, 0.937f},
};

// True for code points in the East Asian blocks listed here, such as Hangul syllables (from
// 0xAC00) and fullwidth forms (from 0xFF00), which Advance gives a full em.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

float ApproxFontMetrics::Advance(char32_t c, float size) const {
    const float* ascii = kFaces[static_cast<int>(face_)].ascii;
    // 'A' is 0x41, so its index is 33; in the body face at size 20 that gives 0.684 * 20 = 13.68.
    if (c >= 0x20 && c < 0x7F) return ascii[c - 0x20] * size;
    // A tab counts as four spaces, whatever the column. It must be tested before the control
    // characters below, which would give it no width.
    if (c == '\t') return 4.f * ascii[0] * size;
    // The other control characters and the zero width space (0x200B) take no room.
    if (c < 0x20 || c == 0x7F || c == 0x200B) return 0.f;
    if (IsWide(c)) return size;
    // Everything else, accented Latin letters for instance, shares one middling width in all
    // faces: 12.4 at size 20.
    return 0.62f * size;
}

// The body face at size 20 gives 1.164 * 20 = 23.28.
float ApproxFontMetrics::LineHeight(float size) const { return kFaces[static_cast<int>(face_)].lineHeight * size; }

float ApproxFontMetrics::Ascent(float size) const { return kFaces[static_cast<int>(face_)].ascent * size; }

const FontMetrics& ApproxFontMetrics::Face(FontFace face) const {
    // Built once on the first call and shared by all instances, so the returned reference does not
    // depend on the life of the object it was asked from.
    static const ApproxFontMetrics faces[kFontFaceCount] = {ApproxFontMetrics(FontFace::Body),
                                                            ApproxFontMetrics(FontFace::Display),
                                                            ApproxFontMetrics(FontFace::Cjk)};
    return faces[static_cast<int>(face)];
}

}  // namespace engine
