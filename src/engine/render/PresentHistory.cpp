/*
 * Works out what a back buffer lacks by adding up recent changes. Drawn() gathers them, ToCopy()
 * joins them with those of earlier presents, and Presented() then files them as the newest entry.
 * When too many or unknown changes are involved, the answer is to copy everything.
 */
#include "engine/render/PresentHistory.h"

#include <algorithm>
#include <utility>

namespace engine {

void PresentHistory::Drawn(bool whole, const std::vector<PixelRect>& rects) {
    if (whole || sincePresent_.whole || sincePresent_.rects.size() + rects.size() > static_cast<size_t>(kMostRects)) {
        sincePresent_.whole = true;
        sincePresent_.rects.clear();
        return;
    }
    sincePresent_.rects.insert(sincePresent_.rects.end(), rects.begin(), rects.end());
}

bool PresentHistory::ToCopy(int bufferAge, std::vector<PixelRect>& rects) const {
    rects.clear();
    // A buffer of age n lacks what the last n - 1 presents brought and what
    // was drawn since the last one.
    if (bufferAge <= 0 || bufferAge - 1 > kept_ || sincePresent_.whole) return true;
    // Age 1 needs just these; age 3 also needs presented_[0] and presented_[1].
    rects.insert(rects.end(), sincePresent_.rects.begin(), sincePresent_.rects.end());
    for (int i = 0; i < bufferAge - 1; ++i) {
        const Changed& c = presented_[static_cast<size_t>(i)];
        if (c.whole) {
            rects.clear();
            return true;
        }
        rects.insert(rects.end(), c.rects.begin(), c.rects.end());
    }
    return false;
}

void PresentHistory::Presented() {
    // Moves the oldest entry to the front, whose rectangle storage sincePresent_ then takes over.
    for (size_t i = presented_.size() - 1; i > 0; --i) std::swap(presented_[i], presented_[i - 1]);
    std::swap(presented_[0], sincePresent_);
    sincePresent_.whole = false;
    sincePresent_.rects.clear();
    kept_ = std::min(kept_ + 1, kKept);
}

void PresentHistory::Forget() {
    kept_ = 0;
    // An age of 1 passes the kept_ test even at zero, so this flag forces the full copy.
    sincePresent_.whole = true;
    sincePresent_.rects.clear();
}

}  // namespace engine
