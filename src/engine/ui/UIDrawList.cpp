/*
 * Collects a frame's quads in back_ and publishes them to front_ only if they differ, so readers
 * keep the previous frame until EndBuild.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Rect UIQuad::Bounds() const {
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void UIDrawList::BeginBuild() { back_.clear(); }

// The reference lasts only until the next Add, which may reallocate the vector.
UIQuad& UIDrawList::Add() { return back_.emplace_back(); }

void UIDrawList::EndBuild() {
    // On a match the version stays put and back_ is simply refilled next frame.
    if (back_ == front_) return;
    front_.swap(back_);
    ++version_;
}

size_t UIDrawList::CountUnder(const GameObject* root) const {
    size_t n = 0;
    for (const UIQuad& q : front_)
        for (const GameObject* g = q.source; g; g = g->parent())
            if (g == root) {
                ++n;
                break;
            }
    return n;
}

void UIDrawList::Clear() {
    back_.clear();
    if (!front_.empty()) {
        front_.clear();
        ++version_;
    }
}

}  // namespace engine
