/*
 * Checks what PresentHistory::ToCopy says a back buffer still lacks, given its age in presents:
 * either the whole frame, by returning true, or the rectangles drawn since the frame the buffer
 * holds. Each case builds its own history from Drawn and Presented calls, and one loop queries it.
 * The rectangles come newest present first and, within one present, in the order they were drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/PresentHistory.h"

using namespace engine;

namespace {

const PixelRect kA{0, 0, 10, 10}, kB{20, 20, 30, 30}, kC{40, 0, 50, 10}, kD{0, 40, 10, 50};

std::vector<PixelRect> Rects(std::initializer_list<PixelRect> r) { return r; }

// Three presents, each of a frame drawn in one part (A, then B, then C),
// then D drawn and not yet presented.
PresentHistory ThreePresentsThenD() {
    // Age 1 reaches back over D alone, age 2 over D and C, and age 4 over D, C, B and A.
    PresentHistory h;
    h.Drawn(true, {});  // the first frame is drawn whole
    h.Presented();
    for (const PixelRect& r : {kA, kB, kC}) {
        h.Drawn(false, Rects({r}));
        h.Presented();
    }
    h.Drawn(false, Rects({kD}));
    return h;
}

TEST(PresentHistoryTest, ABackBufferGetsWhatChangedSinceTheFrameItHolds) {
    struct Case {
        std::string what;
        std::function<PresentHistory()> history;
        int age;
        bool whole;
        std::vector<PixelRect> rects;
    };
    const std::vector<Case> cases = {
        {"what it holds is unknown", ThreePresentsThenD, 0, true, {}},
        {"it holds the last frame", ThreePresentsThenD, 1, false, {kD}},
        {"it holds the frame before", ThreePresentsThenD, 2, false, {kD, kC}},
        {"it holds the frame three presents ago", ThreePresentsThenD, 3, false, {kD, kC, kB}},
        {"it holds the frame before the three remembered", ThreePresentsThenD, 4, false, {kD, kC, kB, kA}},
        {"it is older than the presents remembered", ThreePresentsThenD, 5, true, {}},
        {"a frame was drawn whole since the last present",
         [] {
             PresentHistory h = ThreePresentsThenD();
             h.Drawn(true, {});
             return h;
         },
         1, true, {}},
        {"two frames drawn between presents: both parts",
         [] {
             PresentHistory h = ThreePresentsThenD();
             h.Drawn(false, Rects({kA}));
             return h;
         },
         1, false, {kD, kA}},
        {"the whole first frame is still within reach",
         [] {
             // Age 1 would need B, and age 2 B and A; age 3 reaches the first frame, which lists
             // no rectangles, so everything must be copied.
             PresentHistory h;
             h.Drawn(true, {});
             h.Presented();
             h.Drawn(false, Rects({kA}));
             h.Presented();
             h.Drawn(false, Rects({kB}));
             return h;
         },
         3, true, {}},
        {"nothing changed since the last present",
         [] {
             // This present takes up the pending D, so age 1 gives an empty list, which is not the
             // same answer as a whole copy.
             PresentHistory h = ThreePresentsThenD();
             h.Presented();
             return h;
         },
         1, false, {}},
        {"too many parts since the last present",
         [] {
             PresentHistory h = ThreePresentsThenD();
             // D is already pending, so the loop brings the total to kMostRects + 1.
             for (int i = 0; i < PresentHistory::kMostRects; ++i) h.Drawn(false, Rects({kA}));
             return h;
         },
         1, true, {}},
        {"the window's buffers were made anew",
         [] {
             PresentHistory h = ThreePresentsThenD();
             // Once forgotten, the earlier presents give age 1 no frame to build on, though only A
             // was drawn since.
             h.Forget();
             h.Drawn(false, Rects({kA}));
             return h;
         },
         1, true, {}},
        {"nothing presented yet", [] { return PresentHistory(); }, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PresentHistory h = c.history();
        std::vector<PixelRect> rects{kA};  // stale content is replaced
        EXPECT_EQ(h.ToCopy(c.age, rects), c.whole);
        EXPECT_EQ(rects, c.rects);
    }
}

}  // namespace
