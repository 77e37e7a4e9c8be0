#pragma once
#include <array>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace engine {

// Which parts of the finished frame a window's back buffer lacks. A window
// may keep its buffers between swaps: then the back buffer still holds the
// frame presented some swaps ago (its age), and only what changed since
// needs copying into it. The history remembers what each of the last few
// presents brought, and what was drawn since the last one. Storage is
// reused: nothing is allocated once it has grown.
class PresentHistory {
public:
    // Presents remembered: a back buffer older than this gets everything.
    static constexpr int kKept = 3;
    // More changed rectangles than this since a present: copy everything.
    static constexpr int kMostRects = 24;

    // A frame was drawn: whole, or in the parts `rects`.
    void Drawn(bool whole, const std::vector<PixelRect>& rects);
    // What to copy into a back buffer of age `bufferAge` (0: what it holds is
    // unknown; n: the frame presented n swaps ago). True: everything; else
    // the parts in `rects` (none when nothing changed).
    bool ToCopy(int bufferAge, std::vector<PixelRect>& rects) const;
    // The frame was presented: what was drawn since the last present is what
    // this one brought.
    void Presented();
    // The window's buffers are new (a resize): no present is remembered.
    void Forget();

private:
    struct Changed {
        bool whole = true;
        std::vector<PixelRect> rects;
    };
    Changed sincePresent_;
    std::array<Changed, kKept> presented_;  // [0]: the last present
    int kept_ = 0;
};

}  // namespace engine
