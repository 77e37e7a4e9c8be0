/*
 * Overrides OnShow with an empty body, ignoring the arguments passed.
 */
#include "screens/UILoading.h"

void UILoading::OnShow(const FormArgs&) {}
