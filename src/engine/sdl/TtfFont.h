#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace engine {

// The interface font, read with SDL2_ttf: the measures labels are laid out
// with (installed as FontMetrics) and glyph bitmaps at any pixel size.
class TtfFont final : public FontMetrics {
public:
    // A glyph drawn at one pixel size: coverage bytes, and the box they fill
    // relative to the pen position on the baseline (pixels, y up).
    struct Bitmap {
        std::vector<uint8_t> coverage;
        int width = 0, height = 0;
        int left = 0, top = 0;  // box: x from left, y from top down to top - height
    };

    TtfFont() = default;
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // The font to use: `path`, else DejaVu Sans where Debian puts it. False
    // with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    const std::string& path() const { return path_; }
    static std::string FindDefault();

    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;

    // Draws `codepoint` at `pixelSize`; false for a glyph with nothing to draw.
    bool Render(char32_t codepoint, int pixelSize, Bitmap& out);

private:
    // Measures are taken at this size and scaled.
    static constexpr int kMeasureSize = 64;
    bool SetSize(int pixelSize);

    TTF_Font* measure_ = nullptr;
    TTF_Font* raster_ = nullptr;
    int rasterSize_ = 0;
    std::string path_;
    float lineSkip_ = 0, ascent_ = 0;
    mutable std::unordered_map<char32_t, float> advances_;
};

}  // namespace engine
