#pragma once
#include <functional>
#include <string>

#include "core/FormArgs.h"

// The model opens two forms itself (the toast and the offline screen) but
// must not depend on the screens. It asks here; the form manager plugs in as
// the opener when it starts. Without an opener the request is logged.
class FormGate {
public:
    using Opener = std::function<void(const std::string& formPath, const FormArgs& args)>;
    static void SetOpener(Opener opener);
    static bool HasOpener();
    static void Open(const std::string& formPath, const FormArgs& args = {});
    // Shorthand for the toast "UI/UIMessage" with one text.
    static void ShowMessage(const std::string& text);
};
