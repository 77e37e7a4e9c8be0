#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// A window in the interface onto a 3D preview stage: the camera whose
// object is named `stage` (a Camera with `viewOnly` set, which draws nowhere
// else) renders what it sees into this element's rectangle, in the
// interface's drawing order: over the panels drawn before the element,
// under everything drawn after it (later siblings, popups above, the toast
// layer). Only screen-space canvases show it; a mask above clips it.
//
// How the workshop preview uses it: the stage's camera object (for example
// "StageCamera" under UICamera) carries a Camera with "viewOnly": true (in
// place of "overlay", which draws over every form), "clearFlags": 1 (depth
// only: the card shows through behind the model) and a "cullingMask" of a
// layer of its own (layer 5: 32), which the world camera's mask leaves out.
// The preview model's MeshRenderers are on that layer and the model stands
// in front of the stage camera (the stage puts it at (0, 0, 4.5) in its
// space; the camera looks along +z). The lock form places an element with
// {"type": "PreviewView", "stage": "StageCamera"} where the model shows
// (the element's rectangle replaces the camera's viewport); turning the
// model turns it in the form.
class PreviewView : public Component {
    GW_COMPONENT(PreviewView)
public:
    // Name of the object whose camera renders into this element.
    std::string stage;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
