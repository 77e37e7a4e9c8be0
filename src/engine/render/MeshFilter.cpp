/*
 * Keeps a shape's fractions as whole thousandths and lets a template read or replace them. Fields
 * visits the shape name first, because a new kind resets the inner radius and rounding, and the
 * fields after it can then override those defaults.
 */
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/TemplateLoader.h"

namespace engine {
namespace {
// Rounds instead of truncating, so a product just under a whole number does not lose a thousandth.
int Permille(float fraction, float hi) { return static_cast<int>(std::lround(std::clamp(fraction, 0.f, hi) * 1000.f)); }
}  // namespace

void MeshFilter::SetShape(ShapeKind kind) {
    shape.kind = kind;
    shape.innerPermille = kind == ShapeKind::Torus ? 500 : kind == ShapeKind::Gear ? 780 : 700;
    shape.roundPermille = kind == ShapeKind::Capsule || kind == ShapeKind::Elbow ? 250 : 200;
    // 24 is the general default, so it is taken as not chosen for a gear. Fields visits "segments"
    // after this, so a template can still set 24 teeth.
    if (kind == ShapeKind::Gear && shape.segments == 24) shape.segments = 12;
}

void MeshFilter::SetInnerRadius(float fraction) { shape.innerPermille = Permille(fraction, 0.99f); }
void MeshFilter::SetTopRadius(float fraction) { shape.topPermille = Permille(fraction, 1.f); }
void MeshFilter::SetRound(float fraction) { shape.roundPermille = Permille(fraction, 1.f); }

void MeshFilter::Fields(FieldVisitor& v) {
    // Templates name the shape ("box", "tube", ...).
    std::string name = MeshShape::NameOf(shape.kind);
    const std::string before = name;
    v("shape", name);
    // An unchanged name skips SetShape, which would otherwise reset radii already adjusted.
    if (name != before) {
        ShapeKind kind;
        if (!MeshShape::Parse(name, kind))
            throw TemplateError(std::string("MeshFilter, field 'shape': expected ") + MeshShape::AllNames() + ", got '" +
                                name + "'");
        SetShape(kind);
    }
    v("segments", shape.segments);
    // Fractions in the template, thousandths in the shape (so equal shapes key one mesh).
    auto fraction = [&](const char* field, int& permille, float hi) {
        float f = static_cast<float>(permille) / 1000.f;
        const float fBefore = f;
        v(field, f);
        // Converts only a changed value, so visiting without a change leaves the stored
        // thousandths exactly as they were.
        if (f != fBefore) permille = Permille(f, hi);
    };
    fraction("innerRadius", shape.innerPermille, 0.99f);
    fraction("topRadius", shape.topPermille, 1.f);
    fraction("round", shape.roundPermille, 1.f);
    v("size", size);
    v("offset", offset);
}

}  // namespace engine
