#include "engine/render/AtlasPacker.h"

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int padding) : width_(width), height_(height), padding_(padding) {}

bool AtlasPacker::Add(int w, int h, Slot& out) {
    const int pw = w + 2 * padding_, ph = h + 2 * padding_;
    if (w <= 0 || h <= 0 || pw > width_ || ph > height_) return false;
    // The shelf that wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= ph && width_ - s.used >= pw && (!best || s.height < best->height)) best = &s;
    // A much taller shelf would waste its height on a small picture: open a
    // new one while there is room for it.
    if (best && best->height > ph * 2 && nextShelfY_ + ph <= height_) best = nullptr;
    if (!best) {
        if (nextShelfY_ + ph > height_) return false;
        shelves_.push_back({nextShelfY_, ph, 0});
        nextShelfY_ += ph;
        best = &shelves_.back();
    }
    out = {best->used + padding_, best->y + padding_, w, h};
    best->used += pw;
    return true;
}

void AtlasPacker::Reset() {
    shelves_.clear();
    nextShelfY_ = 0;
}

float AtlasPacker::fill() const {
    return static_cast<float>(nextShelfY_) / static_cast<float>(height_ > 0 ? height_ : 1);
}

}  // namespace engine
