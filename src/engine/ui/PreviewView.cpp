/*
 * Hands the stage name to field visitors under the key "stage".
 */
#include "engine/ui/PreviewView.h"

namespace engine {

void PreviewView::Fields(FieldVisitor& v) { v("stage", stage); }

}  // namespace engine
