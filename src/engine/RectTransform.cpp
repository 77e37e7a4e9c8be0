#include "engine/RectTransform.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
}

}  // namespace engine
