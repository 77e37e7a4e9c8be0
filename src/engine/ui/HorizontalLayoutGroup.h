#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children side by side from the left in sibling order.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GW_COMPONENT(HorizontalLayoutGroup)

protected:
    int mainAxis() const override { return 0; }
};

}  // namespace engine
