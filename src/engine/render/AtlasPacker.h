#pragma once
#include <vector>

namespace engine {

// Places rectangles in a square texture, shelf by shelf: each rectangle goes
// on the first shelf tall enough with room left, or opens a new shelf.
// Every rectangle keeps `padding` pixels of empty border so that filtering
// never bleeds one picture into another.
class AtlasPacker {
public:
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // the rectangle itself, without padding
    };

    AtlasPacker(int width, int height, int padding = 2);

    // False when the atlas has no room left for it.
    bool Add(int w, int h, Slot& out);
    void Reset();
    int width() const { return width_; }
    int height() const { return height_; }
    // Fraction of the area taken by shelves so far.
    float fill() const;

private:
    struct Shelf {
        int y, height, used;
    };
    int width_, height_, padding_;
    int nextShelfY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
