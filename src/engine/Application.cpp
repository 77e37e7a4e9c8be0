#include "engine/Application.h"

#include <clocale>
#include <locale>

namespace engine {

void Application::SetCulture(const std::string& name) {
    culture = name;
    // The game formats numbers itself; the runtime only has to agree on ".".
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());
}

bool Application::IsPhone() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

}  // namespace engine
