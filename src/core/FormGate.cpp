/*
 * Passes form requests to one process-wide opener, or logs them while none is set.
 */
#include "core/FormGate.h"

#include <string>

#include "core/LogClass.h"

namespace {
FormGate::Opener& TheOpener() {
    static FormGate::Opener opener;
    return opener;
}
}  // namespace

void FormGate::SetOpener(Opener opener) { TheOpener() = std::move(opener); }
bool FormGate::HasOpener() { return static_cast<bool>(TheOpener()); }

void FormGate::Open(const std::string& formPath, const FormArgs& args) {
    if (TheOpener()) {
        TheOpener()(formPath, args);
        return;
    }
    std::string what = formPath;
    // The pointer form of any_cast gives null for another type instead of throwing, so only a
    // leading std::string is added to the log.
    if (!args.empty())
        if (const auto* s = std::any_cast<std::string>(&args[0])) what += ": " + *s;
    LogClass::Log("would show " + what, "FormGate");
}

void FormGate::ShowMessage(const std::string& text) { Open("UI/UIMessage", {text}); }
