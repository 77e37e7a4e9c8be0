/*
 * Spreads rectangles over several square atlas pages, each with its own packer. Place tries the
 * existing pages, then adds one up to the limit, and last empties the page unused for longest.
 * Touch stamps a page with frame_, and those stamps decide which one may go.
 */
#include "engine/render/AtlasPages.h"

#include <algorithm>

namespace engine {
namespace {
// RoundUp(13, 4) is 16 / 4 * 4 = 16, and 16 stays 16.
int RoundUp(int v, int step) { return (v + step - 1) / step * step; }
}  // namespace

AtlasPages::AtlasPages(int pageSize, int maxPages, int padding, int grid)
    : pageSize_(pageSize), maxPages_(std::max(1, maxPages)), padding_(padding), grid_(std::max(1, grid)) {
    pages_.reserve(static_cast<size_t>(maxPages_));
}

void AtlasPages::Touch(int page) {
    if (page >= 0 && page < pageCount()) pages_[static_cast<size_t>(page)].lastUse = frame_;
}

bool AtlasPages::Place(int w, int h, Placement& out, int& evicted) {
    evicted = -1;
    const int gw = RoundUp(std::max(w, 1), grid_), gh = RoundUp(std::max(h, 1), grid_);
    // Refused before any eviction, so a picture too large for an empty page never costs another
    // its place.
    if (gw + 2 * padding_ > pageSize_ || gh + 2 * padding_ > pageSize_) return false;
    auto placed = [&](int page) {
        out.page = page;
        out.slot.w = w;
        out.slot.h = h;
        Touch(page);
        return true;
    };
    for (int p = 0; p < pageCount(); ++p)
        if (pages_[static_cast<size_t>(p)].packer.Add(gw, gh, out.slot)) return placed(p);
    if (pageCount() < maxPages_) {
        pages_.push_back({AtlasPacker(pageSize_, pageSize_, padding_), 0});
        if (pages_.back().packer.Add(gw, gh, out.slot)) return placed(pageCount() - 1);
        return false;
    }
    // Every page is full: empty the one drawn longest ago, unless it is on screen now.
    int oldest = -1;
    for (int p = 0; p < pageCount(); ++p) {
        const Page& pg = pages_[static_cast<size_t>(p)];
        // If this skips every page, Place fails with evicted still -1.
        if (pg.lastUse >= frame_) continue;
        if (oldest < 0 || pg.lastUse < pages_[static_cast<size_t>(oldest)].lastUse) oldest = p;
    }
    if (oldest < 0) return false;
    Page& victim = pages_[static_cast<size_t>(oldest)];
    victim.packer.Reset();
    evicted = oldest;
    ++evictions_;
    if (victim.packer.Add(gw, gh, out.slot)) return placed(oldest);
    return false;
}

}  // namespace engine
