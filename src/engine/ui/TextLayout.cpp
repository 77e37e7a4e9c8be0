/*
 * Turns a UTF-8 string into positioned cells in passes over member vectors. Parse flattens the
 * text into items, each a codepoint or an inline sprite with its advance and tag colour already
 * settled; BreakLines cuts the items into index ranges; Build measures those ranges and places the
 * drawn cells. The order matters, because lines hold indices into items_ and mean something only
 * until the next Parse. Malformed bytes become U+FFFD and unrecognised tags show as literal text,
 * so bad input needs no error path.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontMetrics.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the codepoint at `i` and moves `i` past it; bad bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // The cast keeps bytes from 0x80 up positive where char is signed; the shifts and comparisons
    // below depend on that.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return kReplacement;
    }
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes, and each extra byte
    // adds 6. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        // A cut-off or broken sequence consumes only its lead byte, so a valid character right
        // after it is still decoded.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// U+3000 is the full-width space. The no-break space U+00A0 is not listed, so it neither allows a
// break nor is trimmed at a line's end.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFD);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channel[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size(); k += 2) {
        int hi = HexDigit(hex[k]), lo = HexDigit(hex[k + 1]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5. With six digits the fourth
        // channel keeps its initial 1, fully opaque.
        channel[k / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

bool ParseNamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1}},          {"black", {0, 0, 0}},  {"red", {1, 0, 0}},
        {"green", {0, 1, 0}},          {"blue", {0, 0, 1}},   {"yellow", {1, 0.92f, 0.016f}},
        {"orange", {1, 0.647f, 0}},    {"grey", {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& n : kNames)
        if (n.name == name) {
            out = n.color;
            return true;
        }
    return false;
}

struct Tag {
    enum Kind { None, Sprite, ColorOpen, ColorClose, Ignored } kind = None;
    size_t length = 0;
    int sprite = -1;
    Color color{};
};

// Recognises a tag starting at `i` (which holds '<'); anything else is text.
Tag ReadTag(std::string_view s, size_t i) {
    size_t close = s.find('>', i);
    if (close == std::string_view::npos) return {};
    std::string_view body = s.substr(i + 1, close - i - 1);
    Tag tag;
    // The length counts both angle brackets, so "<b>" is 3 and the caller lands just past the tag.
    tag.length = close - i + 1;
    if (body == "b" || body == "/b" || body == "i" || body == "/i") {
        tag.kind = Tag::Ignored;
    } else if (body == "/color") {
        tag.kind = Tag::ColorClose;
    } else if (body.starts_with("sprite=")) {
        std::string_view digits = body.substr(7);
        // Four digits at most keep n within 9999, so it cannot overflow; an empty or longer number
        // leaves the whole tag as text.
        if (digits.empty() || digits.size() > 4) return {};
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return {};
            n = n * 10 + (c - '0');
        }
        tag.kind = Tag::Sprite;
        tag.sprite = n;
    } else if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        bool ok = !value.empty() && value.front() == '#' ? ParseHexColor(value.substr(1), tag.color)
                                                         : ParseNamedColor(value, tag.color);
        if (!ok) return {};
        tag.kind = Tag::ColorOpen;
    } else {
        return {};
    }
    return tag;
}

}  // namespace

void TextLayout::Parse(std::string_view text, const TextSettings& s, const FontMetrics& m) {
    items_.clear();
    constexpr int kMaxColorDepth = 8;
    Color colorStack[kMaxColorDepth];
    int depth = 0;
    const float spriteSize = m.LineHeight(s.fontSize);
    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            Tag tag = ReadTag(text, i);
            if (tag.kind != Tag::None) {
                i += tag.length;
                if (tag.kind == Tag::Sprite) {
                    bool colored = depth > 0;
                    items_.push_back({0, tag.sprite, spriteSize, colored ? colorStack[depth - 1] : Color{}, colored});
                } else if (tag.kind == Tag::ColorOpen) {
                    // With eight colours open, a further one is not stored and depth stays at 8,
                    // which keeps the index inside the array.
                    if (depth < kMaxColorDepth) colorStack[depth] = tag.color;
                    depth = std::min(depth + 1, kMaxColorDepth);
                } else if (tag.kind == Tag::ColorClose && depth > 0) {
                    --depth;
                }
                continue;
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        // Dropping the carriage return makes "\r\n" a single break. The '\n' itself stays as a
        // zero-width item, since BreakLines and Build look for it.
        if (cp == '\r') continue;
        bool colored = depth > 0;
        float advance = cp == '\n' ? 0.f : m.Advance(cp, s.fontSize);
        items_.push_back({cp, -1, advance, colored ? colorStack[depth - 1] : Color{}, colored});
    }
}

float TextLayout::LineWidth(const Line& line) const {
    // Trailing spaces do not count, so a right-aligned or centred line is placed by its visible
    // end.
    size_t end = line.end;
    while (end > line.begin && items_[end - 1].sprite < 0 && IsSpace(items_[end - 1].codepoint)) --end;
    float w = 0;
    for (size_t k = line.begin; k < end; ++k) w += items_[k].advance;
    return w;
}

void TextLayout::BreakLines(const TextSettings& s) {
    lines_.clear();
    const bool wrap = s.wrap && s.size.x > 0.f;
    // The small tolerance stops rounding from wrapping a line that exactly fills the rectangle.
    const float maxWidth = s.size.x + 1e-3f;
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t begin = 0;
    size_t breakAt = kNone;  // first item of the next line if we break at the last opportunity
    float width = 0;
    for (size_t k = 0; k < items_.size(); ++k) {
        const Item& it = items_[k];
        const bool space = it.sprite < 0 && IsSpace(it.codepoint);
        if (it.sprite < 0 && it.codepoint == '\n') {
            lines_.push_back({begin, k});
            begin = k + 1;
            width = 0;
            breakAt = kNone;
            continue;
        }
        // With advances of 10 and a width of 50, "ab cdef" overflows at 'e' (50 + 10). The break
        // goes after the space, 'c' and 'd' carry over as width 20, and the lines are "ab " and
        // "cdef". Spaces do not trigger a break but hang past the edge, and k > begin gives each
        // wrapped line at least one item, so the loop always advances.
        if (wrap && !space && k > begin && width + it.advance > maxWidth) {
            size_t at = (it.sprite < 0 && BreaksAnywhere(it.codepoint)) ? k : breakAt;
            if (at == kNone || at <= begin) at = k;  // one word longer than the line: break inside it
            lines_.push_back({begin, at});
            begin = at;
            width = 0;
            // Items from the break up to k move to the new line, so their width is summed again.
            // None of them is a break opportunity, as breakAt was the last one, so it can be
            // reset.
            for (size_t j = begin; j < k; ++j) width += items_[j].advance;
            breakAt = kNone;
        }
        width += it.advance;
        if (space || (it.sprite < 0 && BreaksAnywhere(it.codepoint))) breakAt = k + 1;
    }
    // Text ending in '\n' gets an empty last line here, which counts towards the height. Empty
    // text has no lines at all.
    if (!items_.empty()) lines_.push_back({begin, items_.size()});
}

void TextLayout::Build(std::string_view text, const TextSettings& s, const FontMetrics& m) {
    Parse(text, s, m);
    BreakLines(s);
    glyphs_.clear();

    // Unwrapped width: the widest run between explicit line breaks.
    preferredWidth_ = 0;
    {
        size_t begin = 0;
        // Running one step past the last item closes the final run, which has no '\n' after it.
        for (size_t k = 0; k <= items_.size(); ++k)
            if (k == items_.size() || (items_[k].sprite < 0 && items_[k].codepoint == '\n')) {
                preferredWidth_ = std::max(preferredWidth_, LineWidth({begin, k}));
                begin = k + 1;
            }
    }

    const float fontLine = m.LineHeight(s.fontSize);
    const float pitch = fontLine * s.lineSpacing;
    const int count = lineCount();
    preferredHeight_ = static_cast<float>(count) * pitch;
    visibleLines_ = count;
    if (s.truncate && s.size.y > 0.f && count > 0) {
        // A height of 70 with a pitch of 30 fits 2 lines; a partly fitting line is dropped. The
        // clamp keeps one line even when the rectangle is shorter than the pitch.
        int fit = static_cast<int>(std::floor((s.size.y + 1e-3f) / pitch));
        visibleLines_ = std::clamp(fit, 1, count);
    }

    const float blockHeight = static_cast<float>(visibleLines_) * pitch;
    // In a height of 100, a block of 60 set to middle starts at 20. A block of 140 starts at -20,
    // so untruncated text spills equally above and below.
    const float top = (s.size.y - blockHeight) * VerticalFraction(s.alignment);
    for (int l = 0; l < visibleLines_; ++l) {
        const Line& line = lines_[static_cast<size_t>(l)];
        float pen = (s.size.x - LineWidth(line)) * HorizontalFraction(s.alignment);
        const float y = top + static_cast<float>(l) * pitch;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items_[k];
            // Items that fail this test still move the pen below, so spaces keep their room
            // without producing a cell.
            bool drawn = it.sprite >= 0 || (!IsSpace(it.codepoint) && it.codepoint >= 0x20 && it.advance > 0.f);
            if (drawn) {
                TextGlyph g;
                g.codepoint = it.codepoint;
                g.sprite = it.sprite;
                g.x = pen;
                g.y = y;
                g.width = it.advance;
                g.height = fontLine;
                g.color = it.color;
                g.colored = it.colored;
                glyphs_.push_back(g);
            }
            pen += it.advance;
        }
    }
}

}  // namespace engine
