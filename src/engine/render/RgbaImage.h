/*
 * Keeps an image in one flat byte array that Resize allocates and at indexes.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGBA pixels, rows from the top, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    void Resize(int w, int h) {
        width = w;
        height = h;
        // Clears every byte, even when the size is unchanged.
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    }
    // With width 10, at(3, 2) points to byte 92. Coordinates must lie inside the image.
    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4]; }
    const uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4];
    }
};

}  // namespace engine
