/*
 * Draws the built-in sprites from code, running a recipe's paint function once for every output
 * pixel. Rasterize() turns the pixel's centre into a point in the sprite's native units, origin in
 * the middle and y up, and gives it to a SpritePainter. The function then layers fills and strokes
 * over that point, later ones on top. Shapes are signed distances, negative inside, so they can be
 * joined, intersected or cut and stay sharp at any raster size. Names and sizes are registered at
 * program start, while pixels are made only on request.
 */
#include "engine/render/ProceduralSprites.h"

#include <cmath>

#include "engine/Sprite.h"
#include "engine/render/SpritePainter.h"

namespace engine {
namespace {

using P = SpritePainter;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.16f, 0.2f, 0.28f, 1.f};

Color H(unsigned rgb, float a = 1.f) { return P::Hex(rgb, a); }

// ---- plain shapes, white so that an image colour tints them -------------

void White(P& p, Vec2) { p.Fill(-1e9f, kWhite); }
// One unit is left free at the border so that the softened edge is not cut off: 64 wide gives a
// radius of 31.
void Circle(P& p, Vec2 s) { p.Fill(P::Circle(p.p, {}, s.x * 0.5f - 1.f), kWhite); }
// The circle is pulled in by 4 so that the stroke laid along it still ends inside the sprite.
void Ring(P& p, Vec2 s) { p.Stroke(P::Circle(p.p, {}, s.x * 0.5f - 4.f), 6.f, kWhite); }
// The corner ends 1 + 18 = 19 units from the border, within the slice margin of 22, so stretching
// the middle leaves it round.
void Rounded(P& p, Vec2 s) { p.Fill(P::Box(p.p, {}, s * 0.5f - Vec2{1, 1}, 18.f), kWhite); }
void RoundedOutline(P& p, Vec2 s) { p.Stroke(P::Box(p.p, {}, s * 0.5f - Vec2{4, 4}, 16.f), 5.f, kWhite); }
// A circle of radius zero is a point, so the glow fades from the centre out to half the width.
void Glow(P& p, Vec2 s) { p.Glow(P::Circle(p.p, {}, 0.f), s.x * 0.5f, kWhite); }
void Shadow(P& p, Vec2 s) {
    // Stretches y by width over height, 2 for the 128 x 64 sprite, so that a circle here comes out
    // as a flat ellipse.
    Vec2 q{p.p.x, p.p.y * s.x / s.y};
    // The core of 0.2 and the fade of 0.3 of the width add up to the half width, so the shadow
    // ends at the border.
    p.Glow(P::Circle(q, {}, s.x * 0.2f), s.x * 0.3f, {0, 0, 0, 0.55f});
}
void Rays(P& p, Vec2 s) {
    // A full turn is added because atan2 can be negative, and fmod would then return a negative
    // remainder.
    float ang = std::atan2(p.p.y, p.p.x) * kRad2Deg + 360.f;
    // Twelve wedges of 30 degrees; the first half of each is a ray, the second half a gap.
    float wedge = std::fmod(ang, 30.f);
    float edge = std::min(wedge, 15.f - wedge);  // degrees inside the ray
    float r = std::sqrt(p.p.x * p.p.x + p.p.y * p.p.y);
    // Reaches zero at half the width, so the rays are gone before the sprite's corners.
    float fade = Clamp01(1.f - r / (s.x * 0.5f));
    // Turns the angle to the ray's edge into an arc length, which keeps the edge equally soft at
    // every radius. Five degrees at radius 100 count as about 8.7 units inside.
    if (wedge < 15.f) p.Fill(-edge * r * kDeg2Rad, {1, 1, 1, 0.6f * fade});
}
void Dot(P& p, Vec2) {
    p.FillOutlined(P::Circle(p.p, {}, 12.f), H(0xF23B3B), 2.5f, kWhite);
}

// ---- currency ------------------------------------------------------------

void CoinAt(P& p, Vec2 c, float r) {
    // The measures below are written for a radius of 30 and scaled by k. At radius 21, k is 0.7
    // and the face's 27.5 becomes 19.25.
    float k = r / 30.f;
    p.Fill(P::Circle(p.p, c, r), H(0xB8731A));
    // Raising the face by 1.5 leaves 4 units of dark rim below and 1 above, which reads as
    // thickness.
    Vec2 face = c + Vec2{0, 1.5f * k};
    p.Fill(P::Circle(p.p, face, 27.5f * k), P::Vertical(p.p.y, c.y - r, H(0xF29D0C), c.y + r, H(0xFFE36B)));
    p.Stroke(P::Circle(p.p, face, 20.5f * k), 2.2f * k, H(0xD98A06, 0.9f));
    // The dollar sign, embossed: a light copy under a darker one.
    for (int pass = 0; pass < 2; ++pass) {
        Vec2 o = face + Vec2{0, pass == 0 ? -1.2f * k : 0.f};
        Color col = pass == 0 ? H(0xFFF1A8) : H(0xC97700);
        // Two arcs form the S: the upper one is open at the lower right, the lower one at the
        // upper left, and their ends overlap around the middle. The segment adds the vertical bar.
        float s = P::Arc(p.p, o + Vec2{0, 5.f * k}, 6.5f * k, 25.f, 270.f, 2.3f * k);
        s = P::Union(s, P::Arc(p.p, o + Vec2{0, -5.f * k}, 6.5f * k, -155.f, 90.f, 2.3f * k));
        s = P::Union(s, P::Segment(p.p, o + Vec2{0, -15.f * k}, o + Vec2{0, 15.f * k}, 1.6f * k));
        p.Fill(s, col);
    }
    p.Fill(P::Circle(p.p, c + Vec2{-12.f * k, 13.f * k}, 4.f * k), {1, 1, 1, 0.45f});
}

void Coin(P& p, Vec2) { CoinAt(p, {}, 30.f); }

void Coins(P& p, Vec2) {
    // A small pile: two coins behind, one in front.
    CoinAt(p, {-11, 6}, 19.f);
    // Offset plus radius stays within the half size of 32: here 12 + 19 = 31.
    CoinAt(p, {12, 8}, 19.f);
    CoinAt(p, {0, -9}, 21.f);
}

void CoinPlus(P& p, Vec2) {
    CoinAt(p, {-3, 3}, 27.f);
    Vec2 c{17, -17};
    p.FillOutlined(P::Circle(p.p, c, 11.f), H(0x4CC552), 2.f, kWhite);
    // Boxes take half sizes, so each bar is 13 by 4.
    float plus = P::Union(P::Box(p.p, c, {6.5f, 2.f}, 1.f), P::Box(p.p, c, {2.f, 6.5f}, 1.f));
    p.Fill(plus, kWhite);
}

void Diamond(P& p, Vec2) {
    // Clockwise from the upper left; the gem is widest at y = 4, where the crown meets the lower
    // part.
    const Vec2 gem[] = {{-17, 17}, {17, 17}, {29, 4}, {0, -28}, {-29, 4}};
    float d = P::Polygon(p.p, gem, 5);
    p.FillOutlined(d, H(0x35BDF2), 2.2f, H(0x1670A8));
    // A slab wider than the gem is cut by its outline, so that just the crown above y = 4 turns
    // lighter.
    p.Fill(P::Intersect(d, P::Polygon(p.p, {{-40, 4}, {40, 4}, {40, 30}, {-40, 30}})), H(0x8FE3FF));
    Color facet = H(0x1C8FCB, 0.75f);
    // A segment of no thickness is a bare line, and the stroke gives it its width.
    p.Stroke(P::Segment(p.p, {-10, 4}, {0, -28}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {10, 4}, {0, -28}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {-17, 17}, {-10, 4}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {17, 17}, {10, 4}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {0, 17}, {-10, 4}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {0, 17}, {10, 4}, 0.f), 1.6f, facet);
    p.Stroke(P::Segment(p.p, {-29, 4}, {29, 4}, 0.f), 1.6f, facet);
    p.Fill(P::Polygon(p.p, {{-14, 14}, {-6, 14}, {-12, 7}}), {1, 1, 1, 0.75f});
}

// ---- gifts and tips -------------------------------------------------------

void Gift(P& p, Vec2) {
    Color ribbon = H(0xFFD23F);
    // Bow loops behind the lid.
    p.Stroke(P::Circle(p.p, {-9, 21}, 6.5f), 4.5f, ribbon);
    p.Stroke(P::Circle(p.p, {9, 21}, 6.5f), 4.5f, ribbon);
    // The box spans y from -26 to 8 and the lid from 5 to 17, so the lid, drawn later, covers the
    // box's top edge.
    p.FillOutlined(P::Box(p.p, {0, -9}, {23, 17}, 3.f), H(0xE8413C), 1.5f, H(0xA8231F));
    p.FillOutlined(P::Box(p.p, {0, 11}, {27, 6}, 3.f), H(0xF8605A), 1.5f, H(0xA8231F));
    // Each ribbon piece has the half height of the part it crosses; the lighter one on the lid
    // sets it off from the box.
    p.Fill(P::Box(p.p, {0, -9}, {4.5f, 17}), ribbon);
    p.Fill(P::Box(p.p, {0, 11}, {4.5f, 6}), H(0xFFE27A));
    p.FillOutlined(P::Circle(p.p, {0, 18}, 4.5f), ribbon, 1.2f, H(0xD9A400));
}

void Tip(P& p, Vec2) {
    // A light bulb with rays.
    for (int i = 0; i < 7; ++i) {
        // Seven rays, 24 degrees apart, fan from -72 to 72 about straight up and leave the
        // socket's side clear.
        Vec2 dir = P::Rotate({0, 1}, -72.f + 24.f * static_cast<float>(i));
        p.Fill(P::Segment(p.p, Vec2{0, 7} + dir * 22.f, Vec2{0, 7} + dir * 28.f, 1.8f), H(0xFFD84D));
    }
    // Glass and neck are joined first, so that one outline runs round both with no line between
    // them.
    float bulb = P::Union(P::Circle(p.p, {0, 7}, 15.f), P::Box(p.p, {0, -8}, {7.5f, 6}, 2.f));
    p.FillOutlined(bulb, P::Vertical(p.p.y, -10, H(0xFFC21A), 22, H(0xFFEE88)), 2.f, H(0xD99A00));
    p.Fill(P::Box(p.p, {0, -16}, {8, 3}, 1.5f), H(0x9AA4B1));
    p.Fill(P::Box(p.p, {0, -21.5f}, {6.5f, 2.5f}, 1.5f), H(0x6F7A88));
    // A reflection inside the glass, at radius 9 of 15, along the upper left.
    p.Fill(P::Arc(p.p, {0, 7}, 9.f, 110.f, 170.f, 1.8f), {1, 1, 1, 0.8f});
}

void New(P& p, Vec2) {
    // Star takes the point count, then the outer and inner radius: twelve shallow points make the
    // badge, five deep ones the star on it.
    p.FillOutlined(P::Star(p.p, {}, 12, 30.f, 24.f), H(0xFF4D4D), 1.5f, H(0xB82020));
    p.Fill(P::Circle(p.p, {}, 19.f), H(0xFF7070));
    p.Fill(P::Star(p.p, {}, 5, 12.f, 5.f), kWhite);
}

void Clock(P& p, Vec2) {
    p.Fill(P::Circle(p.p, {}, 29.f), H(0x3C4A5C));
    p.Fill(P::Circle(p.p, {}, 24.5f), H(0xFDFDFD));
    for (int i = 0; i < 12; ++i) {
        Vec2 dir = P::Rotate({0, 1}, 30.f * static_cast<float>(i));
        // The ticks at 12, 3, 6 and 9 are twice as long. They grow inwards from radius 21, so that
        // their outer ends line up.
        float len = i % 3 == 0 ? 5.f : 2.5f;
        p.Fill(P::Segment(p.p, dir * 21.f, dir * (21.f - len), 1.3f), H(0x3C4A5C));
    }
    // The long hand points straight up and the short one about 117 degrees clockwise, close to
    // four o'clock.
    p.Fill(P::Segment(p.p, {}, {0, 15}, 2.3f), kInk);
    p.Fill(P::Segment(p.p, {}, {10, -5}, 2.3f), kInk);
    p.Fill(P::Circle(p.p, {}, 3.f), H(0xE8413C));
}

void Lightning(P& p, Vec2) {
    float d = P::Polygon(p.p, {{7, 30}, {-17, -3}, {-3, -3}, {-8, -30}, {17, 6}, {3, 6}});
    p.FillOutlined(d, P::Vertical(p.p.y, -30, H(0xFF9A1B), 30, H(0xFFE95C)), 2.2f, H(0xD96F00));
    // Cut with the bolt, so that the highlight cannot spill over its edge.
    p.Fill(P::Intersect(d, P::Polygon(p.p, {{7, 30}, {-17, -3}, {-10, -3}, {6, 22}})), {1, 1, 1, 0.45f});
}

void LockBody(P& p, bool open) {
    Color steel = H(0x8E9AAA), dark = H(0x5A6676);
    // Closed, both legs run down to y = -4, below the body's top at 1, and the body painted
    // afterwards hides their ends. Open, the arch moves to the right and has a single leg, ending
    // at y = 4.
    float shackle = open ? P::Union(P::Arc(p.p, {9, 10}, 12.f, 0.f, 180.f, 3.5f),
                                    P::Segment(p.p, {21, 10}, {21, 4}, 3.5f))
                         : P::Union(P::Arc(p.p, {0, 4}, 13.f, 0.f, 180.f, 3.5f),
                                    P::Union(P::Segment(p.p, {-13, 4}, {-13, -4}, 3.5f),
                                             P::Segment(p.p, {13, 4}, {13, -4}, 3.5f)));
    p.FillOutlined(shackle, steel, 1.3f, dark);
    p.FillOutlined(P::Box(p.p, {0, -13}, {19, 14}, 4.f), P::Vertical(p.p.y, -27, H(0xE39B12), 1, H(0xFFD15C)),
                   1.8f, H(0xA8660A));
    float hole = P::Union(P::Circle(p.p, {0, -10}, 4.f), P::Box(p.p, {0, -16}, {1.8f, 5}, 1.f));
    p.Fill(hole, H(0x5A3B00));
}
void Lock(P& p, Vec2) { LockBody(p, false); }
void Unlock(P& p, Vec2) { LockBody(p, true); }

template <int Deg>
void Arrow(P& p, Vec2) {
    // Turning the sampled point backwards turns the drawn shape forwards. For 90 degrees a point
    // above the centre is tested as one to its right, where the arrow's head lies, so the arrow
    // points up.
    Vec2 q = P::Rotate(p.p, -static_cast<float>(Deg));
    // The shaft runs to x = 6 and the head starts at 0, so the overlap leaves no seam.
    float d = P::Union(P::Box(q, {-8, 0}, {14, 7}, 2.f), P::Polygon(q, {{0, 20}, {27, 0}, {0, -20}}));
    p.Fill(d, kWhite);
}

template <int Deg>
void Chevron(P& p, Vec2) {
    // Turned the same way as Arrow.
    Vec2 q = P::Rotate(p.p, -static_cast<float>(Deg));
    // Both strokes share the tip at (14, 0), which closes the corner.
    float d = P::Union(P::Segment(q, {-9, 22}, {14, 0}, 6.5f), P::Segment(q, {14, 0}, {-9, -22}, 6.5f));
    p.Fill(d, kWhite);
}

void Close(P& p, Vec2) {
    // Both discs top out at y = 27.5, but this one reaches down to -30.5 against -26.5, so 4 units
    // of dark edge show at the bottom.
    p.Fill(P::Circle(p.p, {0, -1.5f}, 29.f), H(0xB53631));
    p.Fill(P::Circle(p.p, {0, 0.5f}, 27.f), P::Vertical(p.p.y, -27, H(0xE8413C), 27, H(0xFF7A6E)));
    float x = P::Union(P::Segment(p.p, {-10, -10}, {10, 10}, 3.8f), P::Segment(p.p, {-10, 10}, {10, -10}, 3.8f));
    p.Fill(x, kWhite);
}

// ---- backgrounds (nine-sliced) --------------------------------------------

template <unsigned Top, unsigned Bottom, unsigned Edge>
void Button(P& p, Vec2 s) {
    // The colours are template arguments, so that each button colour is its own function with the
    // same signature as the other paint functions.
    Vec2 h = s * 0.5f;
    // At 80 high this edge spans y from -39 to 34 and the face -34 to 38, so the edge shows as a
    // lip of 5 units below and not at the top.
    p.Fill(P::Box(p.p, {0, -2.5f}, h - Vec2{1.f, 3.5f}, 22.f), H(Edge));
    p.Fill(P::Box(p.p, {0, 2.f}, h - Vec2{3.f, 4.f}, 20.f), P::Vertical(p.p.y, -h.y, H(Bottom), h.y, H(Top)));
    // The gloss starts 16 units in from the sides and ends 24 below the top. With its corner
    // radius of 8 its round ends stay inside the slice margin of 34 and are not stretched.
    p.Fill(P::Box(p.p, {0, h.y - 16.f}, {h.x - 16.f, 8.f}, 8.f), {1, 1, 1, 0.22f});
}

template <unsigned Fill, unsigned Edge>
void Panel(P& p, Vec2 s) {
    // The fill sits higher than the edge: at 128 high the edge shows 1 unit at the top, 5 at the
    // sides and 7 at the bottom.
    Vec2 h = s * 0.5f;
    p.Fill(P::Box(p.p, {0, -2}, h - Vec2{1, 3}, 28.f), H(Edge));
    p.Fill(P::Box(p.p, {0, 1}, h - Vec2{6, 7}, 23.f), H(Fill));
}

void PanelHeader(P& p, Vec2 s) {
    // Layered like Panel, with 5 units of edge below and 3 at the sides, and rounding that fits
    // the slice margin of 30.
    Vec2 h = s * 0.5f;
    p.Fill(P::Box(p.p, {0, -2}, h - Vec2{1, 3}, 20.f), H(0xB8731A));
    p.Fill(P::Box(p.p, {0, 1}, h - Vec2{4, 5}, 17.f), P::Vertical(p.p.y, -h.y, H(0xF29D0C), h.y, H(0xFFD15C)));
}

template <unsigned Top, unsigned Bottom>
void BarFill(P& p, Vec2 s) {
    Vec2 h = s * 0.5f;
    // Inset by 2 against 0.5 in BarBackground, so a rim of the background stays visible when this
    // is laid over it at the same size.
    p.Fill(P::Box(p.p, {}, h - Vec2{2, 2}, 12.f), P::Vertical(p.p.y, -h.y, H(Bottom), h.y, H(Top)));
    p.Fill(P::Box(p.p, {0, 5}, {h.x - 10.f, 3.f}, 3.f), {1, 1, 1, 0.3f});
}

void BarBackground(P& p, Vec2 s) {
    Vec2 h = s * 0.5f;
    p.Fill(P::Box(p.p, {}, h - Vec2{0.5f, 0.5f}, 15.f), H(0x1E2738, 0.9f));
}

// ---- rewards and tools ----------------------------------------------------

template <unsigned Fill, unsigned Edge>
void Star(P& p, Vec2) {
    // The centre sits one unit low because a five-pointed star reaches 30 up but only about 24
    // down.
    float d = P::Star(p.p, {0, -1}, 5, 30.f, 13.f);
    // Only one fill colour is given; the gradient's top is that colour mixed 45 percent towards
    // white.
    p.FillOutlined(d, P::Vertical(p.p.y, -30, H(Fill), 30, P::Mix(H(Fill), kWhite, 0.45f)), 2.f, H(Edge));
}

void Wheel(P& p, Vec2 s) {
    float R = s.x * 0.5f;
    static constexpr unsigned kColors[6] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF, 0xFF9F45};
    p.Fill(P::Circle(p.p, {}, R - 1.f), H(0x7A4A1E));
    p.Fill(P::Circle(p.p, {}, R - 9.f), H(0xF2B233));
    // Segment k is centred on 90 - 60 k degrees: the first one at the top, the rest clockwise.
    float ang = std::atan2(p.p.y, p.p.x) * kRad2Deg;
    // Turns the anticlockwise angle from the right into clockwise degrees from the top. The 30
    // shifts by half a segment and the 720 keeps the value positive. A point at 30 degrees gives
    // 90, so k is 1, the second segment.
    float fromTop = std::fmod(90.f - ang + 30.f + 720.f, 360.f);
    // The remainder keeps the index within the six colours should the division round up to 6.
    int k = static_cast<int>(fromTop / 60.f) % 6;
    float inner = R - 22.f;
    // Fills the whole disc, yet each pixel has picked its own segment's colour, so no wedge shapes
    // are needed. The dividers drawn next cover the hard borders between colours.
    p.Fill(P::Circle(p.p, {}, inner), H(kColors[k]));
    for (int i = 0; i < 6; ++i) {
        // Half a segment away from the centres, which puts the lines on the segment borders.
        Vec2 dir = P::Rotate({0, 1}, 30.f + 60.f * static_cast<float>(i));
        p.Fill(P::Segment(p.p, {}, dir * inner, 2.5f), kWhite);
    }
    for (int i = 0; i < 18; ++i) {
        Vec2 dir = P::Rotate({0, 1}, 20.f * static_cast<float>(i));
        // The bulbs sit midway between the rim's edges at R - 9 and R - 22. Their number is even,
        // so the two colours alternate all the way round.
        p.Fill(P::Circle(p.p, dir * (R - 15.5f), 4.5f), i % 2 ? H(0xFFFFFF) : H(0xFFF3B0));
    }
    p.FillOutlined(P::Circle(p.p, {}, R * 0.16f), H(0xF2B233), 4.f, H(0x7A4A1E));
    p.Fill(P::Circle(p.p, {}, R * 0.08f), H(0xFFF3B0));
}

void WheelPointer(P& p, Vec2) {
    // The sprite is 96 high, so y runs from -48 to 48. The tip points down, and the disc joined on
    // top rounds the pointer's head.
    float d = P::Union(P::Polygon(p.p, {{0, -46}, {-22, 12}, {22, 12}}), P::Circle(p.p, {0, 18}, 22.f));
    p.FillOutlined(d, P::Vertical(p.p.y, -46, H(0xC62A25), 40, H(0xFF6B5E)), 2.5f, H(0x7A1512));
    p.Fill(P::Circle(p.p, {0, 18}, 8.f), kWhite);
}

void Ad(P& p, Vec2) {
    p.FillOutlined(P::Box(p.p, {}, {27, 20}, 6.f), P::Vertical(p.p.y, -20, H(0x5A3BE0), 20, H(0x9B82FF)), 1.8f,
                   H(0x3A2399));
    // Reaches further right than left, which puts the triangle's centre of mass near the middle,
    // at x = -0.67.
    p.Fill(P::Polygon(p.p, {{-7, 11}, {-7, -11}, {12, 0}}), kWhite);
}

void Check(P& p, Vec2) {
    p.FillOutlined(P::Circle(p.p, {}, 27.f), H(0x4CC552), 2.f, H(0x2E8A34));
    // Both strokes meet at (-4, -9), so the mark has no gap at its corner.
    p.Fill(P::Union(P::Segment(p.p, {-13, 1}, {-4, -9}, 3.8f), P::Segment(p.p, {-4, -9}, {14, 11}, 3.8f)), kWhite);
}

void Plus(P& p, Vec2) {
    p.FillOutlined(P::Circle(p.p, {}, 27.f), H(0x4CC552), 2.f, H(0x2E8A34));
    p.Fill(P::Union(P::Box(p.p, {}, {15, 4}, 2.f), P::Box(p.p, {}, {4, 15}, 2.f)), kWhite);
}

void Gear(P& p, Vec2) {
    float d = P::Circle(p.p, {}, 19.f);
    for (int i = 0; i < 8; ++i) {
        // The sampled point is turned instead of the tooth, so one upright box serves for all
        // eight.
        Vec2 q = P::Rotate(p.p, -45.f * static_cast<float>(i));
        // A tooth starts at y = 15, inside the disc of radius 19, so it joins the body without a
        // gap.
        d = P::Union(d, P::Box(q, {0, 22}, {5.5f, 7}, 2.f));
    }
    // Cut out before outlining, so that the outline runs round the hole as well.
    d = P::Subtract(d, P::Circle(p.p, {}, 8.f));
    p.FillOutlined(d, H(0x9AA4B1), 1.8f, H(0x5A6676));
}

void Finger(P& p, Vec2) {
    // A pointing hand, index finger up.
    float d = P::Box(p.p, {2, -13}, {14, 13}, 8.f);
    // The index finger reaches y = 24, the two beside it stop at 4 and 1 as if folded, and the
    // last segment slants out as the thumb. All are joined before painting, so no outline crosses
    // the hand.
    d = P::Union(d, P::Segment(p.p, {-6, -6}, {-6, 24}, 6.f));
    d = P::Union(d, P::Segment(p.p, {4, -4}, {4, 4}, 5.5f));
    d = P::Union(d, P::Segment(p.p, {12, -6}, {12, 1}, 5.f));
    d = P::Union(d, P::Segment(p.p, {-12, -16}, {-19, -6}, 5.f));
    p.FillOutlined(d, H(0xFFDDB8), 2.2f, H(0xB5764A));
    p.Fill(P::Box(p.p, {-6, 25}, {3, 2.5f}, 1.5f), {1, 1, 1, 0.7f});
}

void Trophy(P& p, Vec2) {
    Color gold = H(0xF2B233), edge = H(0xA8660A);
    // The handles go first, so that the cup covers their inner ends.
    p.Stroke(P::Arc(p.p, {-17, 10}, 8.f, 90.f, 270.f, 0.f), 4.f, edge);
    p.Stroke(P::Arc(p.p, {17, 10}, 8.f, -90.f, 90.f, 0.f), 4.f, edge);
    // The box cuts the disc off above y = 20 to leave a bowl, and the flat box joined next forms
    // its straight rim.
    float cup = P::Intersect(P::Circle(p.p, {0, 12}, 18.f), P::Box(p.p, {0, 2}, {20, 18}));
    cup = P::Union(cup, P::Box(p.p, {0, 20}, {18, 4}));
    p.FillOutlined(cup, P::Vertical(p.p.y, -6, H(0xE39B12), 24, H(0xFFE36B)), 1.8f, edge);
    p.FillOutlined(P::Box(p.p, {0, -12}, {4, 6}), gold, 1.5f, edge);
    p.FillOutlined(P::Box(p.p, {0, -22}, {14, 4}, 2.f), H(0x8A5A2B), 1.5f, H(0x5A3414));
    p.Fill(P::Star(p.p, {0, 10}, 5, 7.f, 3.f), H(0xFFF3B0));
}

void Task(P& p, Vec2) {
    p.FillOutlined(P::Box(p.p, {}, {21, 27}, 4.f), H(0xB07A45), 1.5f, H(0x6E4520));
    p.Fill(P::Box(p.p, {0, -2}, {17, 22}, 2.f), kWhite);
    p.FillOutlined(P::Box(p.p, {0, 25}, {9, 5}, 2.f), H(0x9AA4B1), 1.2f, H(0x5A6676));
    for (int i = 0; i < 4; ++i) {
        // Four rows at y = 10, 2, -6 and -14, each with a tick and a line beside it.
        float y = 10.f - 8.f * static_cast<float>(i);
        p.Fill(P::Union(P::Segment(p.p, {-11, y}, {-9, y - 2}, 1.2f), P::Segment(p.p, {-9, y - 2}, {-6, y + 2}, 1.2f)),
               H(0x4CC552));
        p.Fill(P::Segment(p.p, {-2, y}, {11, y}, 1.3f), H(0x9AA4B1));
    }
}

void Research(P& p, Vec2) {
    float glass = P::Union(P::Box(p.p, {0, 20}, {6, 9}, 1.f),
                           P::Polygon(p.p, {{-6, 14}, {6, 14}, {23, -22}, {-23, -22}}));
    p.FillOutlined(glass, H(0xE6F2FF, 0.95f), 2.f, H(0x5B6B8C));
    // The liquid is the flask's cone cut by a box whose top lies at y = -6, so its sides follow
    // the glass.
    p.Fill(P::Intersect(P::Polygon(p.p, {{-6, 14}, {6, 14}, {23, -22}, {-23, -22}}),
                        P::Box(p.p, {0, -18}, {30, 12})),
           H(0x6BCB77));
    p.Fill(P::Circle(p.p, {-5, -14}, 3.f), {1, 1, 1, 0.6f});
    p.Fill(P::Circle(p.p, {6, -10}, 2.f), {1, 1, 1, 0.6f});
    p.Fill(P::Box(p.p, {0, 29}, {9, 2.5f}, 1.f), H(0x5B6B8C));
}

void Factory(P& p, Vec2) {
    // One contour, anticlockwise from the lower left: the base, three sawtooth roof sections, then
    // the chimney up to y = 24. A single polygon gives a single outline.
    float body = P::Polygon(p.p, {{-28, -24}, {28, -24}, {28, 6}, {14, -4}, {14, 6}, {0, -4}, {0, 6}, {-14, -4},
                                  {-14, 24}, {-24, 24}, {-24, -4}, {-28, -4}});
    p.FillOutlined(body, H(0x9AA4B1), 1.8f, H(0x4A5566));
    for (int i = 0; i < 3; ++i)
        p.Fill(P::Box(p.p, {-14.f + 14.f * static_cast<float>(i), -13}, {4, 4}, 1.f), H(0xFFD84D));
    p.Fill(P::Circle(p.p, {-15, 28}, 4.f), H(0xDDE3EA, 0.8f));
}

void Magnet(P& p, Vec2) {
    float u = P::Union(P::Arc(p.p, {0, 0}, 15.f, 180.f, 360.f, 6.f),
                       P::Union(P::Segment(p.p, {-15, 0}, {-15, 16}, 6.f), P::Segment(p.p, {15, 0}, {15, 16}, 6.f)));
    p.FillOutlined(u, H(0xE8413C), 1.8f, H(0x8F1F1B));
    // The pole tips start at y = 15, below the arms' ends at 16, so no gap shows.
    p.Fill(P::Box(p.p, {-15, 19}, {6, 4}), H(0xE6EBF0));
    p.Fill(P::Box(p.p, {15, 19}, {6, 4}), H(0xE6EBF0));
}

void Shop(P& p, Vec2) {
    p.Stroke(P::Segment(p.p, {-28, 20}, {-20, 20}, 0.f), 4.f, kInk);
    float basket = P::Polygon(p.p, {{-21, 16}, {26, 16}, {19, -8}, {-15, -8}});
    p.FillOutlined(basket, H(0x4D96FF), 2.f, H(0x1E4F9C));
    // The frame comes after the basket, so its dark line lies over the basket's left edge.
    p.Stroke(P::Segment(p.p, {-21, 16}, {-14, -14}, 0.f), 3.5f, kInk);
    p.Stroke(P::Segment(p.p, {-14, -14}, {20, -14}, 0.f), 3.5f, kInk);
    p.Fill(P::Circle(p.p, {-9, -22}, 4.5f), kInk);
    p.Fill(P::Circle(p.p, {15, -22}, 4.5f), kInk);
}

void Info(P& p, Vec2) {
    p.FillOutlined(P::Circle(p.p, {}, 27.f), H(0x4D96FF), 2.f, H(0x1E4F9C));
    p.Fill(P::Circle(p.p, {0, 13}, 4.f), kWhite);
    p.Fill(P::Box(p.p, {0, -6}, {3.8f, 12}, 1.5f), kWhite);
}

void Home(P& p, Vec2) {
    float roof = P::Polygon(p.p, {{-30, 2}, {0, 28}, {30, 2}});
    float walls = P::Box(p.p, {0, -12}, {21, 16}, 2.f);
    // Roof and walls share one outline as a union; the roof is then filled again in red over the
    // wall colour.
    p.FillOutlined(P::Union(roof, walls), H(0xF2F4F7), 2.f, H(0x4A5566));
    p.Fill(roof, H(0xE8413C));
    p.Fill(P::Box(p.p, {0, -18}, {6, 10}, 1.5f), H(0x8A5A2B));
}

void Speed(P& p, Vec2) {
    // The box's lower edge at y = -8 passes through the disc's centre, which leaves the upper half
    // as the dial.
    p.Fill(P::Intersect(P::Circle(p.p, {0, -8}, 28.f), P::Box(p.p, {0, 12}, {30, 20})), H(0x3C4A5C));
    p.Fill(P::Intersect(P::Circle(p.p, {0, -8}, 23.f), P::Box(p.p, {0, 12}, {30, 20})), H(0xFDFDFD));
    // Angles run anticlockwise from the right, so red takes the right third of the scale and green
    // the left. The needle, at about 53 degrees, stands in the red.
    p.Fill(P::Arc(p.p, {0, -8}, 19.f, 0.f, 60.f, 2.5f), H(0xE8413C));
    p.Fill(P::Arc(p.p, {0, -8}, 19.f, 60.f, 120.f, 2.5f), H(0xFFD23F));
    p.Fill(P::Arc(p.p, {0, -8}, 19.f, 120.f, 180.f, 2.5f), H(0x4CC552));
    p.Fill(P::Segment(p.p, {0, -8}, {12, 8}, 2.5f), kInk);
    p.Fill(P::Circle(p.p, {0, -8}, 4.f), kInk);
}

// Built on first use, so RegisterAll() finds it complete even while other statics are still being
// initialised. A recipe gives the name, native size, slice margins and paint function; "arrow" and
// "arrow_right" share one drawing.
const std::vector<ProceduralSprites::Recipe>& Table() {
    static const std::vector<ProceduralSprites::Recipe> table = {
        {"white", {8, 8}, {0, 0, 0, 0}, White},
        {"circle", {64, 64}, {0, 0, 0, 0}, Circle},
        {"ring", {64, 64}, {0, 0, 0, 0}, Ring},
        {"rounded", {64, 64}, {22, 22, 22, 22}, Rounded},
        {"rounded_outline", {64, 64}, {24, 24, 24, 24}, RoundedOutline},
        {"glow", {128, 128}, {0, 0, 0, 0}, Glow},
        {"shadow", {128, 64}, {0, 0, 0, 0}, Shadow},
        {"rays", {256, 256}, {0, 0, 0, 0}, Rays},
        {"dot", {32, 32}, {0, 0, 0, 0}, Dot},
        {"coin", {64, 64}, {0, 0, 0, 0}, Coin},
        {"coins", {64, 64}, {0, 0, 0, 0}, Coins},
        {"coin_plus", {64, 64}, {0, 0, 0, 0}, CoinPlus},
        {"diamond", {64, 64}, {0, 0, 0, 0}, Diamond},
        {"gift", {64, 64}, {0, 0, 0, 0}, Gift},
        {"tip", {64, 64}, {0, 0, 0, 0}, Tip},
        {"new", {64, 64}, {0, 0, 0, 0}, New},
        {"clock", {64, 64}, {0, 0, 0, 0}, Clock},
        {"lightning", {64, 64}, {0, 0, 0, 0}, Lightning},
        {"lock", {64, 64}, {0, 0, 0, 0}, Lock},
        {"unlock", {64, 64}, {0, 0, 0, 0}, Unlock},
        {"arrow", {64, 64}, {0, 0, 0, 0}, Arrow<0>},
        {"arrow_right", {64, 64}, {0, 0, 0, 0}, Arrow<0>},
        {"arrow_up", {64, 64}, {0, 0, 0, 0}, Arrow<90>},
        {"arrow_left", {64, 64}, {0, 0, 0, 0}, Arrow<180>},
        {"arrow_down", {64, 64}, {0, 0, 0, 0}, Arrow<270>},
        {"chevron_right", {64, 64}, {0, 0, 0, 0}, Chevron<0>},
        {"chevron_up", {64, 64}, {0, 0, 0, 0}, Chevron<90>},
        {"chevron_left", {64, 64}, {0, 0, 0, 0}, Chevron<180>},
        {"chevron_down", {64, 64}, {0, 0, 0, 0}, Chevron<270>},
        {"close", {64, 64}, {0, 0, 0, 0}, Close},
        {"button_green", {200, 80}, {34, 34, 34, 34}, Button<0x7BD850, 0x3E9E26, 0x2B7319>},
        {"button_blue", {200, 80}, {34, 34, 34, 34}, Button<0x5CB8FF, 0x2377C9, 0x17548F>},
        {"button_orange", {200, 80}, {34, 34, 34, 34}, Button<0xFFBE4D, 0xE07B00, 0xA35A00>},
        {"button_red", {200, 80}, {34, 34, 34, 34}, Button<0xFF7A6E, 0xC63A32, 0x8F2520>},
        {"button_gray", {200, 80}, {34, 34, 34, 34}, Button<0xCBD2DA, 0x8A94A0, 0x606A76>},
        {"button_purple", {200, 80}, {34, 34, 34, 34}, Button<0xB690FF, 0x7040C0, 0x4E2A8C>},
        {"button_yellow", {200, 80}, {34, 34, 34, 34}, Button<0xFFE27A, 0xE0A800, 0xA37A00>},
        {"panel", {128, 128}, {44, 44, 44, 44}, Panel<0xFFF6E5, 0x5B6B8C>},
        {"panel_light", {128, 128}, {44, 44, 44, 44}, Panel<0xFFFFFF, 0xB8C2D0>},
        {"panel_dark", {128, 128}, {44, 44, 44, 44}, Panel<0x34425F, 0x1E2738>},
        {"panel_header", {256, 64}, {30, 30, 30, 30}, PanelHeader},
        {"bar_bg", {200, 32}, {16, 14, 16, 14}, BarBackground},
        {"bar_fill", {200, 32}, {16, 14, 16, 14}, BarFill<0x8FE66A, 0x3E9E26>},
        {"bar_fill_yellow", {200, 32}, {16, 14, 16, 14}, BarFill<0xFFE27A, 0xE0A800>},
        {"bar_fill_blue", {200, 32}, {16, 14, 16, 14}, BarFill<0x8FD0FF, 0x2377C9>},
        {"star", {64, 64}, {0, 0, 0, 0}, Star<0xFFC21A, 0xC27A00>},
        {"star_empty", {64, 64}, {0, 0, 0, 0}, Star<0xC5CCD6, 0x7D8794>},
        {"wheel", {512, 512}, {0, 0, 0, 0}, Wheel},
        {"wheel_pointer", {64, 96}, {0, 0, 0, 0}, WheelPointer},
        {"ad", {64, 64}, {0, 0, 0, 0}, Ad},
        {"check", {64, 64}, {0, 0, 0, 0}, Check},
        {"plus", {64, 64}, {0, 0, 0, 0}, Plus},
        {"gear", {64, 64}, {0, 0, 0, 0}, Gear},
        {"finger", {64, 64}, {0, 0, 0, 0}, Finger},
        {"trophy", {64, 64}, {0, 0, 0, 0}, Trophy},
        {"task", {64, 64}, {0, 0, 0, 0}, Task},
        {"research", {64, 64}, {0, 0, 0, 0}, Research},
        {"factory", {64, 64}, {0, 0, 0, 0}, Factory},
        {"magnet", {64, 64}, {0, 0, 0, 0}, Magnet},
        {"shop", {64, 64}, {0, 0, 0, 0}, Shop},
        {"info", {64, 64}, {0, 0, 0, 0}, Info},
        {"home", {64, 64}, {0, 0, 0, 0}, Home},
        {"speed", {64, 64}, {0, 0, 0, 0}, Speed},
    };
    return table;
}

// Every build knows the names and sizes from the start.
[[maybe_unused]] const bool kRegistered = (ProceduralSprites::RegisterAll(), true);

}  // namespace

// A name the library already has is skipped, so a repeated call does not register it again.
void ProceduralSprites::RegisterAll() {
    for (const Recipe& r : Table())
        if (!SpriteLibrary::Find(r.name)) SpriteLibrary::Register(r.name, r.size);
}

const std::vector<ProceduralSprites::Recipe>& ProceduralSprites::All() { return Table(); }

// Null for an unknown name. The pointer stays valid while the program runs, as the table does not
// change once built.
const ProceduralSprites::Recipe* ProceduralSprites::Find(std::string_view name) {
    for (const Recipe& r : Table())
        if (name == r.name) return &r;
    return nullptr;
}

// An unknown name returns false and leaves `out` untouched.
bool ProceduralSprites::Rasterize(std::string_view name, int width, int height, RgbaImage& out) {
    const Recipe* r = Find(name);
    if (!r) return false;
    Rasterize(*r, width, height, out);
    return true;
}

void ProceduralSprites::Rasterize(const Recipe& recipe, int width, int height, RgbaImage& out) {
    out.Resize(width, height);
    // Native units per raster pixel: a 64-unit sprite drawn 128 pixels wide gives 0.5, drawn 32
    // wide it gives 2.
    float sx = recipe.size.x / static_cast<float>(width);
    float sy = recipe.size.y / static_cast<float>(height);
    // One raster pixel, measured in native pixels, is the width of every edge.
    float pixel = std::max(sx, sy);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples the pixel's centre and flips y, since rows run downwards. For 64 x 64 at
            // native size, pixel (0, 0) becomes (-31.5, 31.5).
            Vec2 p{(static_cast<float>(x) + 0.5f) * sx - recipe.size.x * 0.5f,
                   recipe.size.y * 0.5f - (static_cast<float>(y) + 0.5f) * sy};
            SpritePainter painter(p, pixel);
            recipe.paint(painter, recipe.size);
            Color c = painter.Result();
            uint8_t* px = out.at(x, y);
            // Clamped before the conversion, as a value outside 0 to 1 would not fit the byte; 0.5
            // becomes 128.
            px[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255.f));
            px[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255.f));
            px[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255.f));
            px[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255.f));
        }
}

}  // namespace engine
