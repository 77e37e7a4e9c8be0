#pragma once
#include "core/SingletonMonoBehavior.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"

// The world camera: the player drags it up and down through the factory on
// screen (with inertia), it never goes below the row of the next workshop that
// can be unlocked, jumps to a workshop row on request and slides sideways to
// the next or previous factory.
//
// The object carrying it is the camera itself; its parent `moveSceneTransform`
// carries it from factory to factory, so the camera's local y is the scroll.
class CameraMove : public SingletonMonoBehavior<CameraMove> {
    GW_COMPONENT(CameraMove)
public:
    engine::Ref<engine::Camera> myCamera;
    engine::Vec3 touchStart{};
    float m_cameraScaleVal = 300.f;
    float m_minCamYPos = -112.5f;
    float m_maxCamYPos = -3.8f;
    engine::Ref<engine::Transform> moveSceneTransform;
    int currentScene = 0;
    int lastScene = -1;
    engine::Vec3 initLocalPos{};
    float speed = 0.f;
    engine::Vec3 _prevPosition{};
    engine::Vec3 inertia{};

    // Creation step (subscriptions, camera, start position).
    void Init() override;
    // First frame: the chosen factory is brought on screen.
    void Start() override;
    // Inertia runs whether or not the game is paused. Without it the
    // camera sleeps (engine::Component::Sleep) until a flick's release.
    void Update() override;

    void CheckCamYPos();
    void MoveCamera(engine::Vec2 prevPosition, engine::Vec2 curPosition);
    float GetBottomPosY(int id) const;
    void MoveWorkShop(int id);
    void OnNextScene();
    void OnLastScene();
    void OnFactoryUnlock(int factoryID);
    void OnFactoryResetUp(int factoryID);
    void OnTouchStart(engine::Vec3 position);
    void OnTouchMove(engine::Vec3 position);
    void OnTouchEnd(engine::Vec3 position);
    // One frame of coasting.
    void InertiaStep();

    // The scroll the main screen reads.
    float CameraLocalY() const;
    // Goes to factory index `scene` (0-based) without the slide; for restore and tests.
    void JumpToScene(int scene);

    void Fields(engine::FieldVisitor& v) override;

private:
    void SwitchScene(int delta);
    float Clamp(float y) const;
};
