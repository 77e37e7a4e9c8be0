#pragma once

// Where a product item is on its way from its workshop to the ship.
enum class FinishMoveState {
    None = 0,
    NormalSwim = 1,
    CanSwim = 2,
    ReadyEnterCan = 3,
    EnterCan = 4,
    EruptOut = 5,
    StartErupt = 6,
};
