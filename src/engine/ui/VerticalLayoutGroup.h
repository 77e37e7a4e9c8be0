#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children stacked from the top in sibling order.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GW_COMPONENT(VerticalLayoutGroup)

protected:
    int mainAxis() const override { return 1; }
};

}  // namespace engine
