/*
 * Keeps a label's string together with its laid-out form, which is rebuilt only when the string,
 * the settings, the size or the font metrics changed. Changes to the string raise a version
 * number, and Layout compares that number instead of the text.
 */
#include "engine/ui/Text.h"

#include "engine/RectTransform.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

void Text::SetText(std::string_view text) {
    // Setting the same text again keeps the version, and with it the cached layout.
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    ++textVersion_;
}

TextSettings Text::CurrentSettings(Vec2 size) const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.face = static_cast<uint8_t>(face());
    s.size = size;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    return s;
}

const TextLayout& Text::Layout() {
    Transform* t = transform();
    auto* rt = t ? t->As<RectTransform>() : nullptr;
    return Layout(rt ? rt->rect().size() : Vec2{});
}

// There is one cache entry, so asking for alternating sizes rebuilds each time, and a rebuild
// overwrites the layout behind references returned earlier.
const TextLayout& Text::Layout(Vec2 size) {
    Cache& c = *cache_;
    TextSettings s = CurrentSettings(size);
    unsigned generation = FontMetrics::generation();
    if (c.valid && c.settings == s && c.metricsGeneration == generation && c.textVersion == textVersion_)
        return c.layout;
    c.layout.Build(text_, s, FontMetrics::Active().Face(static_cast<FontFace>(s.face)));
    c.settings = s;
    c.metricsGeneration = generation;
    c.textVersion = textVersion_;
    c.valid = true;
    ++c.builds;
    return c.layout;
}

FontFace Text::face() const {
    FontFace f = FontFace::Body;
    // A font name that is not recognised falls back to Body.
    return FontFaceFromName(font, f) ? f : FontFace::Body;
}

const char* Text::InlineSpriteName(int index) { return index == 0 ? "coin" : nullptr; }

void Text::Fields(FieldVisitor& v) {
    // The visitor may write text_ directly, past SetText, so the version is raised here by
    // comparing with a copy.
    std::string before = text_;
    v("text", text_);
    if (text_ != before) ++textVersion_;
    v("fontSize", fontSize);
    v("font", font);
    v("outline", outline);
    v("outlineColor", outlineColor);
    v("color", color);
    v("alignment", alignment);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("richText", richText);
    v("lineSpacing", lineSpacing);
    v("raycastTarget", raycastTarget);
}

}  // namespace engine
