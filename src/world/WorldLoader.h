#pragma once
#include <nlohmann/json_fwd.hpp>

class FactoryInfo;

namespace engine {
class GameObject;
}

// Builds the 3D world: installs the factory view builder into the factory
// manager, and on the first factory built makes the world root (camera rig,
// light, preview stage, collect control) from its template. Also reports the
// world to the automation driver.
class WorldLoader {
public:
    static constexpr const char* kWorldRoot = "World/WorldRoot";
    static constexpr const char* kFloatingText = "World/FloatText";
    static constexpr const char* kRootName = "World";

    // Makes the world's builder the factory manager's default for this process
    // (the game calls it once; every restart finds it).
    static void InstallAsDefault();
    // The builder on the current factory manager only (tests).
    static void Install();
    // The view of one factory, from its template.
    static void BuildFactory(FactoryInfo& factory);
    // The live world root, made from its template when absent (nullptr when it cannot be built).
    static engine::GameObject* EnsureWorldRoot();

    // Live (not destroyed) objects of the current scene.
    static int CountSceneObjects();
    // Product items out of their pools.
    static int CountProductsInFlight();
    static nlohmann::json CameraState();
};
