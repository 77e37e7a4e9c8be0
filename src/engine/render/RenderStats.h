#pragma once
#include <cstddef>

namespace engine {

// What the last frame cost the renderer.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiQuads = 0;
    // Bytes sent to the graphics device this frame (buffers and textures).
    size_t uploadBytes = 0;
    // Times the interface's vertex data was rebuilt and sent this frame (0 or 1).
    int uiUploads = 0;
    // Sprites of the interface drawn from the atlas, drawn as plain
    // rectangles (a name without a picture), and left out until the next
    // frame because the atlas had no room for them yet, when this frame
    // built the interface's quads anew (all 0 on frames that reuse them).
    int spritesDrawn = 0;
    int spritesUntextured = 0;
    int spritesDeferred = 0;
};

}  // namespace engine
