#pragma once
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace engine {

// The interface fonts, read with SDL2_ttf: the measures labels are laid out
// with (installed as FontMetrics; the object itself answers for the body
// face, Face() for the others) and glyph bitmaps at any pixel size, plain or
// as an outline rim.
//
// Three faces: body (DejaVu Sans or the font the player names), display
// (Comfortaa Bold, else Quicksand Bold, else DejaVu Sans Bold) and CJK
// (WenQuanYi Micro Hei). A glyph a face lacks is taken from the next face
// that has it (display, then body, then CJK), so a Chinese log line in a
// body label still reads.
class TtfFont final : public FontMetrics {
public:
    // A glyph drawn at one pixel size: coverage bytes, and the box they fill
    // relative to the pen position on the baseline (pixels, y up).
    struct Bitmap {
        std::vector<uint8_t> coverage;
        int width = 0, height = 0;
        int left = 0, top = 0;  // box: x from left, y from top down to top - height
    };

    TtfFont();
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // The body font: `path`, else DejaVu Sans where Debian puts it; the
    // other faces are looked up where Debian puts them and fall back to the
    // body font when absent (with a warning). False with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    const std::string& path() const { return files_[0].path; }
    const std::string& path(FontFace face) const;
    static std::string FindDefault();
    // Where the face's font file is on this machine; empty when not installed.
    static std::string FindFace(FontFace face);

    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
    const FontMetrics& Face(FontFace face) const override;

    // Draws `codepoint` of `face` at `pixelSize`; with `outlinePx` > 0 the
    // rim of that many pixels around the glyph instead (its box is that much
    // larger on every side). False for a glyph with nothing to draw.
    bool Render(char32_t codepoint, FontFace face, int pixelSize, int outlinePx, Bitmap& out);
    bool Render(char32_t codepoint, int pixelSize, Bitmap& out) { return Render(codepoint, FontFace::Body, pixelSize, 0, out); }

private:
    // Measures are taken at this size and scaled.
    static constexpr int kMeasureSize = 64;

    struct File {
        std::string path;
        TTF_Font* measure = nullptr;
        TTF_Font* raster = nullptr;
        int rasterSize = 0;
        int rasterOutline = 0;
        bool owned = false;  // false: shares the body file's fonts
        float lineSkip = 0, ascent = 0;
        mutable std::unordered_map<char32_t, float> advances;
    };
    class FaceMetrics final : public FontMetrics {
    public:
        FaceMetrics(const TtfFont& font, FontFace face) : font_(font), face_(face) {}
        float Advance(char32_t c, float size) const override { return font_.FaceAdvance(face_, c, size); }
        float LineHeight(float size) const override { return font_.file(face_).lineSkip * size / kMeasureSize; }
        float Ascent(float size) const override { return font_.file(face_).ascent * size / kMeasureSize; }
        const FontMetrics& Face(FontFace face) const override { return font_.Face(face); }

    private:
        const TtfFont& font_;
        FontFace face_;
    };

    bool OpenFile(File& f, const std::string& path, std::string& error);
    const File& file(FontFace face) const { return files_[static_cast<int>(face)]; }
    // The face that draws `c` for `face`: the first in its fallback order that has the glyph.
    int FileFor(FontFace face, char32_t c) const;
    float FaceAdvance(FontFace face, char32_t c, float size) const;

    std::array<File, kFontFaceCount> files_;
    FaceMetrics display_{*this, FontFace::Display};
    FaceMetrics cjk_{*this, FontFace::Cjk};
};

}  // namespace engine
