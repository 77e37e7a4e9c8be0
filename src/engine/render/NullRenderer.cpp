/*
 * Starting a frame only publishes the requested size through Screen's statics.
 */
#include "engine/render/NullRenderer.h"

#include "engine/Screen.h"

namespace engine {

void NullRenderer::BeginFrame(int width, int height) {
    Screen::width = width;
    Screen::height = height;
}

}  // namespace engine
