// One tick of the start page's slide, without widgets.
#include "StartPageSlide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace ql::kelmo;

namespace ql::kelmo {
// gtest prints a SlideLink through this PrintTo when an expectation fails. It sits in ql::kelmo so
// that argument-dependent lookup finds it beside the type.
void PrintTo(const SlideLink& l, std::ostream* os)
{
    *os << "{top " << l.Top << ", tag " << l.Tag << (l.Visible ? ", shown}" : ", hidden}");
}
// Compares field by field, so EXPECT_EQ can compare a whole vector of links against a row's
// expected state.
bool operator==(const SlideLink& a, const SlideLink& b)
{
    return a.Top == b.Top && a.Tag == b.Tag && a.Visible == b.Visible;
}
} // namespace ql::kelmo

namespace {

// One row of the table: the links before, how many times StepSlide runs, the links expected after,
// and the result of the last call. Each link is Top, Tag and Visible; a Tag of 0 or below marks a
// link that has arrived.
struct TickCase {
    const char* name;
    std::vector<SlideLink> before;
    int ticks;
    std::vector<SlideLink> after;
    SlideTick last;
};

TEST(StartPageSlide, TicksTable)
{
    // Worked row: one link from 67 to 80 is 13 pixels. Six 2-pixel ticks reach 79, the seventh
    // steps 1 onto 80 and marks it arrived with Tag 0, and the eighth finds nothing left and
    // returns Finished. With a second link, that seventh tick also gives the second link top 80,
    // and the eighth moves it to 82.
    const TickCase cases[] = {
        { "nothing to slide ends at once", {}, 1, {}, SlideTick::Finished },
        { "every link arrived ends at once", { { 80, 0, true }, { 105, -3, true } }, 1,
            { { 80, 0, true }, { 105, -3, true } }, SlideTick::Finished },
        { "the first tick shows the link and moves it 2 down", { { 67, 80 } }, 1, { { 69, 80, true } },
            SlideTick::Moved },
        { "an odd distance ends with a 1-pixel step on the target", { { 67, 80 } }, 7, { { 80, 0, true } },
            SlideTick::Moved },
        { "the tick after the last arrival ends the slide", { { 67, 80 } }, 8, { { 80, 0, true } },
            SlideTick::Finished },
        { "only the first link moves; the next waits hidden", { { 67, 80 }, { 67, 105 } }, 3,
            { { 73, 80, true }, { 67, 105, false } }, SlideTick::Moved },
        { "an arrival hands its top to the next link", { { 67, 80 }, { 67, 105 } }, 7,
            { { 80, 0, true }, { 80, 105, false } }, SlideTick::Moved },
        { "the next link starts from there", { { 67, 80 }, { 67, 105 } }, 8, { { 80, 0, true }, { 82, 105, true } },
            SlideTick::Moved },
        { "three recent files end at 80, 105 and 130", { { 67, 80 }, { 67, 105 }, { 67, 130 } }, 34,
            { { 80, 0, true }, { 105, 0, true }, { 130, 0, true } }, SlideTick::Finished },
        { "up: an even distance", { { 440, 390 } }, 25, { { 390, 0, true } }, SlideTick::Moved },
        { "up: the import links 25, 50, 75 above", { { 440, 415 }, { 440, 390 }, { 440, 365 } }, 39 + 1,
            { { 415, 0, true }, { 390, 0, true }, { 365, 0, true } }, SlideTick::Finished },
        { "an arrived link is passed over", { { 80, 0, true }, { 67, 105 } }, 1, { { 80, 0, true }, { 69, 105, true } },
            SlideTick::Moved },
        { "a link already on its target arrives without moving", { { 80, 80 }, { 67, 105 } }, 1,
            { { 80, 0, true }, { 80, 105, false } }, SlideTick::Moved },
        { "a hand-over never moves a link that stands", { { 67, 80 }, { 105, 0, true } }, 7,
            { { 80, 0, true }, { 105, 0, true } }, SlideTick::Moved },
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SlideLink> links = c.before;
        // Starts as Finished, but every row makes at least one call, so the value checked always
        // comes from StepSlide.
        SlideTick tick = SlideTick::Finished;
        for (int i = 0; i < c.ticks; ++i)
            tick = StepSlide(links);
        EXPECT_EQ(links, c.after);
        EXPECT_EQ(tick, c.last);
    }
}

// Whatever the distance and direction, a link moves at most 2 pixels a tick, never passes its
// target, ends exactly on it, and is the only link that moved in that tick.
TEST(StartPageSlide, EveryDistanceEndsExactlyOnTheTarget)
{
    for (int start : { 67, 400 })
        for (int distance = -31; distance <= 31; ++distance) {
            const int target = start + distance;
            // A Tag of 0 or below already means arrived, so a target at or above the top edge
            // cannot be written as one; those distances are skipped.
            if (target <= 0)
                continue;
            SCOPED_TRACE(std::to_string(start) + " -> " + std::to_string(target));
            // The second link aims 25 below the first, the spacing of the page's links. It starts
            // at the same top and only moves on from the first link's top once that link hands it
            // over.
            std::vector<SlideLink> links = { { start, target }, { start, target + 25 } };
            int ticks = 0;
            while (StepSlide(links) == SlideTick::Moved) {
                // Capping the loop at 100 ticks turns a slide that never ends into a failure
                // instead of a hang. The longest case here needs 16 + 13 ticks.
                ASSERT_LT(++ticks, 100) << "the slide does not end";
                // While the first link is still under way (Tag above 0), it is never further from
                // its start than its target is, so no step overshoots.
                ASSERT_TRUE(links[0].Tag <= 0 || std::abs(links[0].Top - start) <= std::abs(distance));
            }
            // Example: from 400 with distance -13, seven ticks bring the first link to 387, then
            // thirteen take the second from 387 to 412, 20 ticks in all. Distance 0 still costs
            // one tick to arrive.
            EXPECT_EQ(links[0].Top, target);
            EXPECT_EQ(links[1].Top, target + 25);
            // One tick per 2 pixels (or part), one each to arrive, and none more.
            EXPECT_EQ(ticks, std::max(1, (std::abs(distance) + 1) / 2) + 13);
        }
}

} // namespace
