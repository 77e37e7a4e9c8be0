#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/AtlasPacker.h"

namespace engine {

// Where the pictures of a paged atlas go: up to `maxPages` square pages,
// each packed shelf by shelf. A page that has no room is not the end: once
// every page is full, the page drawn least recently (and not in the frame
// being built) is emptied and packed again, and whoever had a picture on
// it paints it again when it is next drawn. Within one frame nothing drawn
// is ever evicted, so a frame that needs more than every page holds gets a
// refusal (the caller tries again next frame) rather than a picture
// painted over one still on screen.
//
// Frames are counted by BeginFrame; Touch marks a page as drawn in the
// current one. No graphics: the texture that holds the pixels is the
// caller's.
class AtlasPages {
public:
    struct Placement {
        int page = -1;
        AtlasPacker::Slot slot;
    };

    // Slots are rounded up to multiples of `grid` (mip levels start on whole texels).
    AtlasPages(int pageSize, int maxPages, int padding, int grid = 1);

    void BeginFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    void Touch(int page);

    // Room for a w x h picture: on a page with room, on a new page, or on a
    // page emptied for it. `evicted` is the page that was emptied (-1: none):
    // every picture placed on it before is gone. False when it cannot be
    // placed this frame (or never: larger than a page).
    bool Place(int w, int h, Placement& out, int& evicted);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int maxPages() const { return maxPages_; }
    int pageSize() const { return pageSize_; }
    int evictions() const { return evictions_; }
    // The frame page `p` was last drawn in.
    uint64_t lastDrawn(int page) const { return pages_[static_cast<size_t>(page)].lastUse; }

private:
    struct Page {
        AtlasPacker packer;
        uint64_t lastUse = 0;
    };
    int pageSize_, maxPages_, padding_, grid_;
    std::vector<Page> pages_;
    uint64_t frame_ = 1;
    int evictions_ = 0;
};

}  // namespace engine
