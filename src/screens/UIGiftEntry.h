#pragma once
#include <memory>

#include "core/FormArgs.h"

class GiftInfo;

// What every gift popup does first when it opens: take its gift out of the
// arguments and out of the queue. The popup keeps the gift alive itself, so
// the main screen may drop the entry as soon as the queue changes.
class UIGiftEntry {
public:
    // args[0] may be the gift (GiftInfo*) or a shared handle to it. Nothing
    // (and nothing removed) for no argument or another kind of argument.
    static std::shared_ptr<GiftInfo> Take(const FormArgs& args);
};
