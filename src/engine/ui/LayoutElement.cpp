/*
 * Names the layout overrides for a field visitor; the layout code reads the values straight from
 * the members.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& v) {
    v("ignoreLayout", ignoreLayout);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
}

}  // namespace engine
