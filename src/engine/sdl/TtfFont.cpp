#include "engine/sdl/TtfFont.h"

#include <filesystem>

namespace engine {

TtfFont::~TtfFont() {
    if (measure_) TTF_CloseFont(measure_);
    if (raster_) TTF_CloseFont(raster_);
}

std::string TtfFont::FindDefault() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                          "/usr/local/share/fonts/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

bool TtfFont::Open(const std::string& requested, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    path_ = requested.empty() ? FindDefault() : requested;
    if (path_.empty()) {
        error = "no interface font: DejaVu Sans is not installed (package fonts-dejavu-core); name a font file instead";
        return false;
    }
    measure_ = TTF_OpenFont(path_.c_str(), kMeasureSize);
    raster_ = TTF_OpenFont(path_.c_str(), 32);
    if (!measure_ || !raster_) {
        error = "cannot open the font '" + path_ + "': " + TTF_GetError();
        return false;
    }
    rasterSize_ = 32;
    // Unhinted outlines scale exactly, so measures taken at one size hold at every size.
    TTF_SetFontHinting(measure_, TTF_HINTING_NONE);
    TTF_SetFontHinting(raster_, TTF_HINTING_LIGHT);
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(measure_));
    ascent_ = static_cast<float>(TTF_FontAscent(measure_));
    return true;
}

float TtfFont::Advance(char32_t c, float size) const {
    auto it = advances_.find(c);
    if (it == advances_.end()) {
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(measure_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        it = advances_.emplace(c, static_cast<float>(adv)).first;
    }
    return it->second * size / kMeasureSize;
}

float TtfFont::LineHeight(float size) const { return lineSkip_ * size / kMeasureSize; }
float TtfFont::Ascent(float size) const { return ascent_ * size / kMeasureSize; }

bool TtfFont::SetSize(int pixelSize) {
    if (pixelSize == rasterSize_) return true;
    if (TTF_SetFontSize(raster_, pixelSize) != 0) return false;
    rasterSize_ = pixelSize;
    return true;
}

bool TtfFont::Render(char32_t c, int pixelSize, Bitmap& out) {
    if (!SetSize(pixelSize)) return false;
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(raster_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
    if (maxx <= minx || maxy <= miny) return false;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(raster_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // The surface is one line tall with the baseline `ascent` below its top;
    // its left edge is the pen position, or the glyph's left when it reaches
    // left of the pen.
    const int ascent = TTF_FontAscent(raster_);
    const int x0 = minx < 0 ? minx : 0;
    out.left = minx;
    out.top = maxy;
    out.width = maxx - minx;
    out.height = maxy - miny;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    SDL_LockSurface(s);
    const SDL_PixelFormat* fmt = s->format;
    for (int y = 0; y < out.height; ++y) {
        int sy = ascent - maxy + y;
        if (sy < 0 || sy >= s->h) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        for (int x = 0; x < out.width; ++x) {
            int sx = minx - x0 + x;
            if (sx < 0 || sx >= s->w) continue;
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[sx], fmt, &r, &g, &b, &a);
            out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
