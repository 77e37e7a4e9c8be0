#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The faces a label can name (Text::font): "body" (plain), "display"
// (rounded bold, for amounts, titles and buttons) and "cjk".
enum class FontFace : uint8_t { Body = 0, Display = 1, Cjk = 2 };
constexpr int kFontFaceCount = 3;
// The face a label's font name stands for; false for a name that is none of them.
bool FontFaceFromName(std::string_view name, FontFace& face);
const char* FontFaceName(FontFace face);

// Glyph measures text layout needs. Sizes are font sizes in the caller's
// units (canvas units for labels) and every measure scales with the size.
// Headless runs use the built-in approximation; the window driver installs the
// measures of the font it really draws with.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one codepoint.
    virtual float Advance(char32_t codepoint, float size) const = 0;
    // Distance between the baselines of two lines.
    virtual float LineHeight(float size) const = 0;
    // Distance from the top of a line to its baseline.
    virtual float Ascent(float size) const = 0;
    // The measures of one face. Measures that know a single face answer
    // every face with themselves.
    virtual const FontMetrics& Face(FontFace /*face*/) const { return *this; }

    // The measures labels are laid out with.
    static const FontMetrics& Active();
    // Installs `metrics` (nullptr: back to the built-in approximation). The
    // caller keeps it alive while installed. Every label lays out again.
    static void SetActive(const FontMetrics* metrics);
    // Changes each time other measures are installed.
    static unsigned generation();
};

}  // namespace engine
