#pragma once
#include "engine/ui/FontMetrics.h"

namespace engine {

// Measures close to those of DejaVu Sans (the font the window build draws
// with), good enough for headless layout: narrow, normal and wide Latin
// letters, digits of one width, full-width CJK.
class ApproxFontMetrics final : public FontMetrics {
public:
    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
};

}  // namespace engine
