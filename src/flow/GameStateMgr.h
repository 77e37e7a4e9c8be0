#pragma once
#include "core/Singleton.h"
#include "flow/GameState.h"

// The small state machine of the game's phases; switching has side effects
// on the form manager and the factory manager.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void SwitchState(GameState state);
};
