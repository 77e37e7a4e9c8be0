#pragma once
#include <string>

#include "engine/Transform.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

// The toast: one line of text that pops in, stays about two seconds and
// closes itself. A new message while one shows replaces it and starts the
// whole sequence again, so only the last one is seen, for the full time.
class UIMessage : public BaseUI {
    GW_COMPONENT(UIMessage)
public:
    static std::string getPath() { return "UI/UIMessage"; }

    engine::Ref<engine::Text> lb_message;
    // The toast's background, which scales in.
    engine::Ref<engine::Transform> bg;
    engine::Transient<engine::TweenSequence> playAnimation;

    // args[0]: the text.
    void OnShow(const FormArgs& args) override;

    void Fields(engine::FieldVisitor& v) override;
};
