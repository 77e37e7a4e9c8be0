#include "screens/UIGiftEntry.h"

#include <algorithm>

#include "economy/GiftInfo.h"
#include "economy/GiftMgr.h"

std::shared_ptr<GiftInfo> UIGiftEntry::Take(const FormArgs& args) {
    if (args.empty()) return nullptr;
    std::shared_ptr<GiftInfo> gift;
    if (const auto* shared = std::any_cast<std::shared_ptr<GiftInfo>>(&args[0])) {
        gift = *shared;
    } else if (GiftInfo* const* raw = std::any_cast<GiftInfo*>(&args[0]); raw && *raw) {
        auto& queue = GiftMgr::Instance().giftList;
        auto it = std::find_if(queue.begin(), queue.end(), [raw](const auto& g) { return g.get() == *raw; });
        // A gift that is not queued (any more) is copied: the pointer may not outlive this call.
        gift = it != queue.end() ? *it : std::make_shared<GiftInfo>(**raw);
    }
    GiftMgr::Instance().RemoveGift(gift.get());
    return gift;
}
