#include "core/General.h"

#include "core/ConfigReader.h"

void General::Read(ConfigReader& reader) {
    Fields(reader);
    // The gold gift draws from element 0 up to element 1; a shorter list
    // would leave the gift without a range.
    if (reader.Ok() && GiftGoldTimeList.size() < 2)
        reader.Fail("GiftGoldTimeList", "expected a list of at least 2 integers [from, to), got " +
                                            std::to_string(GiftGoldTimeList.size()) + " element(s)");
    // The draw takes s with from <= s < to: an empty or reversed range has no s.
    else if (reader.Ok() && GiftGoldTimeList[0] >= GiftGoldTimeList[1])
        reader.Fail("GiftGoldTimeList", "expected element 0 below element 1 (a range [from, to)), got [" +
                                            std::to_string(GiftGoldTimeList[0]) + ", " +
                                            std::to_string(GiftGoldTimeList[1]) + "]");
}
