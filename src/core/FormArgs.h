#pragma once
#include <any>
#include <vector>

// Arguments handed to a form's OnShow: texts, numbers, enumeration values or
// model objects (WorkShop*, GiftInfo*, ...).
using FormArgs = std::vector<std::any>;
