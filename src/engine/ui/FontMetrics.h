#pragma once

namespace engine {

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

    // The measures labels are laid out with.
    static const FontMetrics& Active();
    // Installs `metrics` (nullptr: back to the built-in approximation). The
    // caller keeps it alive while installed. Every label lays out again.
    static void SetActive(const FontMetrics* metrics);
    // Changes each time other measures are installed.
    static unsigned generation();
};

}  // namespace engine
