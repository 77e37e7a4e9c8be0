#pragma once

namespace engine {
class Platform;
class Scene;
}  // namespace engine

// Wires the development panel into a game started with --debug: the panel
// form opens once the game reaches Battle, F1 shows and hides it, and the
// window draws it each presented frame. Without --debug none of this is
// installed, so its cheat buttons cannot be reached.
class DebugPanel {
public:
    // `platform` may be null (headless): the form still opens and runs.
    static void Install(engine::Scene& scene, engine::Platform* platform);
};
