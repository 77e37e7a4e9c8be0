#pragma once
#include "engine/ui/FontMetrics.h"

namespace engine {

// Measures close to those of the faces the window build draws with, good
// enough for headless layout: DejaVu Sans for the body, Comfortaa Bold for
// the display face, WenQuanYi Micro Hei for CJK; full-width CJK in every face
// (the window build draws it from the CJK face).
class ApproxFontMetrics final : public FontMetrics {
public:
    explicit ApproxFontMetrics(FontFace face = FontFace::Body) : face_(face) {}
    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
    const FontMetrics& Face(FontFace face) const override;

private:
    FontFace face_;
};

}  // namespace engine
