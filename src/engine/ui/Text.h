#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A label. Rich text (on by default) understands the inline gold icon
// "<sprite=0>" (the sprite "coin", a square one line high), <color=#rrggbb>,
// <color=#rrggbbaa> or a colour name up to </color>, and ignores <b> and <i>.
//
// The layout is kept until the text, a layout setting, the rectangle's size or
// the installed font measures change; setting the same text again costs a
// comparison and nothing else.
class Text : public Component {
    GW_COMPONENT(Text)
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    int fontSize = 24;  // canvas units
    // Face: "body" (plain), "display" (rounded bold, for amounts, titles and
    // buttons) or "cjk" (only where CJK text is shown).
    std::string font = "body";
    // Dark rim drawn around the glyphs so a label reads over the 3D world
    // (canvas units; 0 draws none).
    float outline = 0.f;
    Color outlineColor{0.f, 0.f, 0.f, 0.75f};
    Color color{0.196f, 0.196f, 0.196f, 1.f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1.f;
    bool raycastTarget = true;

    const std::string& text() const { return text_; }
    // The face `font` names; an unknown name reads as the body face.
    FontFace face() const;
    void SetText(std::string_view text);

    // The layout for the element's current rectangle (or for `size`).
    const TextLayout& Layout();
    const TextLayout& Layout(Vec2 size);
    float preferredWidth() { return Layout().preferredWidth(); }
    float preferredHeight() { return Layout().preferredHeight(); }
    // How many times this label has been laid out (layout cost in tests and stats).
    long layoutCount() const { return cache_->builds; }

    // The sprite drawn for <sprite=N>; nullptr for an index with no sprite.
    static const char* InlineSpriteName(int index);

    void Fields(FieldVisitor& v) override;

private:
    struct Cache {
        TextLayout layout;
        TextSettings settings;
        unsigned metricsGeneration = 0;
        unsigned long textVersion = 0;
        bool valid = false;
        long builds = 0;
    };
    TextSettings CurrentSettings(Vec2 size) const;

    std::string text_;
    unsigned long textVersion_ = 0;
    Transient<Cache> cache_;
};

}  // namespace engine
