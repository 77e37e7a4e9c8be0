#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class FontMetrics;

// One drawn cell of a laid-out label: a glyph or an inline sprite.
struct TextGlyph {
    char32_t codepoint = 0;  // 0 for an inline sprite
    int sprite = -1;         // <sprite=N>: N; -1 for a glyph
    // Top-left corner of the cell, measured from the top-left of the label's
    // rectangle with y growing downwards. A glyph's cell is its advance wide
    // and one font line tall, its baseline `ascent` below the top; a sprite's
    // cell is a square one font line high.
    float x = 0, y = 0;
    float width = 0, height = 0;
    Color color{};
    bool colored = false;  // inside a <color> tag: `color` replaces the label's colour
};

// What a layout depends on; a label lays out again only when one of these changes.
struct TextSettings {
    float fontSize = 24.f;
    uint8_t face = 0;  // FontFace of the label's font
    Vec2 size{};  // the label's rectangle
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at the rectangle's width
    bool truncate = true;   // drop the lines below the rectangle (the first line always stays)
    bool richText = true;   // <sprite=N>, <color=#rrggbb[aa]>, </color>, <b>, <i> are tags
    float lineSpacing = 1.f;
    constexpr bool operator==(const TextSettings&) const = default;
};

// Lays a text out in lines: UTF-8 decoding, rich-text tags, word wrap (CJK
// text breaks between any two characters), alignment in nine positions.
// Results go to reused storage.
class TextLayout {
public:
    void Build(std::string_view text, const TextSettings& settings, const FontMetrics& metrics);

    // Visible glyphs and sprites in reading order; spaces take room but no cell.
    const std::vector<TextGlyph>& glyphs() const { return glyphs_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int visibleLineCount() const { return visibleLines_; }
    // Width of the widest line without wrapping, and height of every line at
    // the settings' width: what the label would need to show everything.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }

private:
    struct Item {
        char32_t codepoint;
        int sprite;
        float advance;
        Color color;
        bool colored;
    };
    struct Line {
        size_t begin, end;
    };

    void Parse(std::string_view text, const TextSettings& s, const FontMetrics& m);
    void BreakLines(const TextSettings& s);
    float LineWidth(const Line& line) const;

    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<TextGlyph> glyphs_;
    int visibleLines_ = 0;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
};

}  // namespace engine
