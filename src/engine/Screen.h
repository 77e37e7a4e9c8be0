#pragma once

namespace engine {

// Size of the surface the game draws on, in pixels. The window driver sets
// it from the drawable size every frame; headless runs keep the portrait
// reference size.
struct Screen {
    static constexpr int kReferenceWidth = 750;
    static constexpr int kReferenceHeight = 1334;
    static inline int width = kReferenceWidth;
    static inline int height = kReferenceHeight;

    static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f; }
};

}  // namespace engine
