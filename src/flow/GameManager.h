#pragma once
#include <cstdint>

#include "core/SingletonMonoBehavior.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

// The application root: fixes process-wide settings, attaches the shared
// services, loads the tables, starts the managers in a fixed order, drives the
// model every frame while playing and handles background and foreground.
class GameManager : public SingletonMonoBehavior<GameManager> {
    GW_COMPONENT(GameManager)
public:
    // True while the application is in the background (shared with every behaviour).
    static inline bool& isPause = BaseMonBehaviour::gamePaused;

    engine::Ref<engine::GameObject> lb_text;
    int64_t pauseTime = 0;  // local ticks when the app went to the background in Battle

    void Awake() override;
    void Start() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

    void InitClient();
    void InitManager();
    engine::Routine SwitchLogin();
    void PauseGame();
    void RecoverGame();
    void LoadFactory();

    // Set when the tables could not be loaded; the launcher exits non-zero.
    bool startFailed = false;

    void Fields(engine::FieldVisitor& v) override;
};
