#pragma once
#include "engine/Component.h"

namespace engine {

// Resizes its element to the preferred size of what it holds (its layout
// group's children or its label's text), per axis. The width is fitted before
// the height, so a wrapping label grows downwards at its fitted width.
class ContentSizeFitter : public Component {
    GW_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    bool Fits(int axis) const {
        return (axis == 0 ? horizontalFit : verticalFit) == FitMode::PreferredSize;
    }
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
