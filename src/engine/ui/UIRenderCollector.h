#pragma once
#include <vector>

namespace engine {

class Canvas;
class Scene;
class UIDrawList;
struct UIElement;

// Fills the draw list from every active root canvas of a scene: runs the UI
// layout pass, then walks the canvases in draw order and emits a quad per
// Image (tinted by a Button on the same object: its normal colour, or its
// disabled colour while it or a group above it is not interactable) and a
// quad per visible glyph or inline sprite of each Text. Elements whose
// colour ends up fully transparent and quads wholly outside their clip
// rectangle are left out. Allocates nothing once its storage has grown.
class UIRenderCollector {
public:
    void Build(const Scene& scene, UIDrawList& out);

private:
    void EmitImage(const UIElement& e, UIDrawList& out);
    void EmitText(const UIElement& e, UIDrawList& out);
    void EmitPreview(const UIElement& e, UIDrawList& out);
};

}  // namespace engine
