#pragma once
// One tick of the start page's slide, free of widgets so that it can be tested on its own.
//
// The links of one slide are numbered from 1 (the labels "OldFile1".., "ImportFileLabel1"..);
// each carries its target top in Tag, and a Tag of 0 or less means it has arrived. A tick moves
// the first link that has not arrived by 2 pixels towards its target and nothing else, so the
// links appear one after another. A link that reaches its target hands over: the next link is
// put at the same top and starts its own slide from there on the following ticks.
//
// Invariants:
// 1. A link never passes its target: the last step may be 1 pixel, and an arrived link stands
//    exactly on its target (2-pixel steps over an odd distance would otherwise stop 1 pixel off).
// 2. The links of a slide are those numbered 1 to n without a gap: a missing number ends the
//    slide, and the links after it are never moved nor made visible.
#include <vector>

namespace ql::kelmo {

struct SlideLink {
    int Top = 0;
    int Tag = 0; // the target top; 0 or less: arrived
    bool Visible = false;
};

enum class SlideTick : unsigned char {
    Moved, // one link moved (and perhaps arrived)
    Finished, // every link has arrived: the slide ends
};

inline constexpr int kSlideStep = 2;

// links[i] is the link numbered i + 1; the caller stops collecting at the first missing number.
SlideTick StepSlide(std::vector<SlideLink>& links);

} // namespace ql::kelmo
