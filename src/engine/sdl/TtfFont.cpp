/*
 * Finds the interface fonts on disk, opens them through SDL_ttf, answers layout measures and draws
 * glyph bitmaps. Open must come first: it fills one File per face, each with a font of fixed size
 * for measuring and one that Render resizes. Both measuring and drawing go through FileFor, so a
 * character borrowed from another face is laid out with the advance of the face that draws it. A
 * face whose own font cannot be opened shares the body's two fonts, which is why ownership and
 * raster state are tracked per File.
 */
#include "engine/sdl/TtfFont.h"

#include <filesystem>

#include "engine/Log.h"

namespace engine {
namespace {

// Earlier paths win, so each caller lists its candidates in order of preference. The result is
// empty when none exists, which Open reads as "not installed".
std::string FirstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (std::filesystem::exists(p)) return p;
    return {};
}

// Where a glyph missing from a face is looked for next.
constexpr int kFallback[kFontFaceCount][kFontFaceCount] = {
    {0, 2, 1},  // body: body, CJK, display
    {1, 0, 2},  // display: display, body, CJK
    {2, 0, 1},  // CJK: CJK, body, display
};

}  // namespace

TtfFont::TtfFont() = default;

// Only files that opened their fonts close them; a face sharing the body's fonts holds the same
// pointers, and closing those again would free them twice. Either pointer can be null after a
// failed open.
TtfFont::~TtfFont() {
    for (File& f : files_) {
        if (!f.owned) continue;
        if (f.measure) TTF_CloseFont(f.measure);
        if (f.raster) TTF_CloseFont(f.raster);
    }
}

std::string TtfFont::FindDefault() { return FindFace(FontFace::Body); }

std::string TtfFont::FindFace(FontFace face) {
    switch (face) {
        case FontFace::Display:
            return FirstExisting({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                  "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
        case FontFace::Cjk:
            return FirstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
        case FontFace::Body: break;
    }
    return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                          "/usr/local/share/fonts/DejaVuSans.ttf"});
}

const std::string& TtfFont::path(FontFace face) const { return file(face).path; }

bool TtfFont::OpenFile(File& f, const std::string& path, std::string& error) {
    f.path = path;
    f.measure = TTF_OpenFont(path.c_str(), kMeasureSize);
    f.raster = TTF_OpenFont(path.c_str(), 32);
    // Set before the check below, so that when just one of the two fonts opens, Open or the
    // destructor still closes it.
    f.owned = true;
    if (!f.measure || !f.raster) {
        error = "cannot open the font '" + path + "': " + TTF_GetError();
        return false;
    }
    f.rasterSize = 32;
    // Unhinted outlines scale exactly, so measures taken at one size hold at every size.
    TTF_SetFontHinting(f.measure, TTF_HINTING_NONE);
    TTF_SetFontHinting(f.raster, TTF_HINTING_LIGHT);
    f.lineSkip = static_cast<float>(TTF_FontLineSkip(f.measure));
    f.ascent = static_cast<float>(TTF_FontAscent(f.measure));
    return true;
}

bool TtfFont::Open(const std::string& requested, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    std::string body = requested.empty() ? FindDefault() : requested;
    if (body.empty()) {
        error = "no interface font: DejaVu Sans is not installed (package fonts-dejavu-core); name a font file instead";
        return false;
    }
    if (!OpenFile(files_[0], body, error)) return false;
    for (FontFace face : {FontFace::Display, FontFace::Cjk}) {
        File& f = files_[static_cast<int>(face)];
        std::string found = FindFace(face);
        std::string faceError;
        if (!found.empty() && OpenFile(f, found, faceError)) continue;
        // A failed OpenFile can leave one font open. It has to be closed here, before the File is
        // reset below, or its pointer would be lost.
        if (f.owned) {
            if (f.measure) TTF_CloseFont(f.measure);
            if (f.raster) TTF_CloseFont(f.raster);
        }
        Log::Warning(std::string("the ") + FontFaceName(face) + " font is missing (" +
                     (found.empty() ? std::string(face == FontFace::Cjk ? "package fonts-wqy-microhei"
                                                                        : "package fonts-comfortaa")
                                    : faceError) +
                     "): its labels use " + body);
        f = File{};
        f.path = files_[0].path;
        f.measure = files_[0].measure;
        f.raster = files_[0].raster;
        f.rasterSize = files_[0].rasterSize;
        f.lineSkip = files_[0].lineSkip;
        f.ascent = files_[0].ascent;
        f.owned = false;
    }
    return true;
}

const FontMetrics& TtfFont::Face(FontFace face) const {
    switch (face) {
        case FontFace::Display: return display_;
        case FontFace::Cjk: return cjk_;
        case FontFace::Body: break;
    }
    return *this;
}

int TtfFont::FileFor(FontFace face, char32_t c) const {
    const int* order = kFallback[static_cast<int>(face)];
    for (int i = 0; i < kFontFaceCount; ++i) {
        const File& f = files_[order[i]];
        if (f.measure && TTF_GlyphIsProvided32(f.measure, static_cast<Uint32>(c))) return order[i];
    }
    // No face has the glyph, so the asked face draws it anyway, with whatever its font shows for a
    // missing character.
    return order[0];
}

// The advance is cached at kMeasureSize under the face that was asked, even when another face's
// file supplies it, and scaled on the way out: 40 pixels at 64 gives 20 at size 32. A glyph that
// cannot be measured is cached as 0.
float TtfFont::FaceAdvance(FontFace face, char32_t c, float size) const {
    const File& own = file(face);
    auto it = own.advances.find(c);
    if (it == own.advances.end()) {
        const File& f = files_[FileFor(face, c)];
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(f.measure, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        it = own.advances.emplace(c, static_cast<float>(adv)).first;
    }
    return it->second * size / kMeasureSize;
}

float TtfFont::Advance(char32_t c, float size) const { return FaceAdvance(FontFace::Body, c, size); }
float TtfFont::LineHeight(float size) const { return files_[0].lineSkip * size / kMeasureSize; }
float TtfFont::Ascent(float size) const { return files_[0].ascent * size / kMeasureSize; }

bool TtfFont::Render(char32_t c, FontFace face, int pixelSize, int outlinePx, Bitmap& out) {
    File& f = files_[FileFor(face, c)];
    TTF_Font* font = f.raster;
    // Files shared with the body face share its raster state too.
    File& state = f.owned ? f : files_[0];
    // The new size is recorded only after SDL_ttf accepts it, so a failed change is tried again at
    // the next call.
    if (pixelSize != state.rasterSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0) return false;
        state.rasterSize = pixelSize;
    }
    // Measures of the plain glyph; the rim is the same glyph grown by the
    // outline on every side, and SDL_ttf draws it with the plain glyph's
    // pixels shifted by the outline in x and y.
    if (state.rasterOutline != 0) {
        TTF_SetFontOutline(font, 0);
        state.rasterOutline = 0;
    }
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
    // Blank glyphs such as the space stop here: they have an advance for layout but no pixels to
    // hand out.
    if (maxx <= minx || maxy <= miny) return false;
    const int ascent = TTF_FontAscent(font);
    const int o = outlinePx > 0 ? outlinePx : 0;
    if (o > 0) {
        TTF_SetFontOutline(font, o);
        state.rasterOutline = o;
    }
    // Drawn in white so that only alpha varies. The blended mode gives a 32-bit surface, which the
    // Uint32 row reads below rely on.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // The surface is one line tall with the baseline `ascent` below its top;
    // its left edge is the pen position, or the glyph's left when it reaches
    // left of the pen.
    const int x0 = minx < 0 ? minx : 0;
    out.left = minx - o;
    out.top = maxy + o;
    out.width = maxx - minx + 2 * o;
    out.height = maxy - miny + 2 * o;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    SDL_LockSurface(s);
    const SDL_PixelFormat* fmt = s->format;
    for (int y = 0; y < out.height; ++y) {
        // With an outline both the box top and the baseline move by `o`, so it cancels out: for
        // ascent 30 and maxy 24 the box starts at row 6, with or without a rim. Rows outside the
        // surface keep zero coverage.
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
