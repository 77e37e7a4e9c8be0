#pragma once

class BaseUI;

// The back key (Android back, Escape on desktop): closes the top-most popup,
// the way its own close button would, so a popup that pays on closing (the
// offline earnings) still pays. A popup is a showing form with the dimmed
// background behind it; the top-most is the one on the highest layer, the
// last shown among equals. With no popup open the key does nothing.
class UIMainBackKey {
public:
    // The popup the key would close now; nullptr when none is open.
    static BaseUI* TopPopup();
    // True when a popup was closed.
    static bool CloseTopPopup();
};
