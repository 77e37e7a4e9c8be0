#pragma once

// What the camera tells the main screen after it slid to another factory.
// The main screen form implements it; the world cannot name the screens.
class ISceneChangeView {
public:
    virtual ~ISceneChangeView() = default;
    // Shows the previous / next factory buttons for the factory now on screen.
    virtual void RefreshChangeScene() = 0;
    // Re-checks whether the next workshop can be bought.
    virtual void CheckEnoughUnlockShop() = 0;
};
