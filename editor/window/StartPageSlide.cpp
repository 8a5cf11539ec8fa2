#include "StartPageSlide.h"

#include <algorithm>

namespace ql::kelmo {

SlideTick StepSlide(std::vector<SlideLink>& links)
{
    for (size_t i = 0; i < links.size(); ++i) {
        SlideLink& link = links[i];
        if (link.Tag <= 0)
            continue;
        link.Visible = true;
        link.Top += std::clamp(link.Tag - link.Top, -kSlideStep, kSlideStep);
        if (link.Top == link.Tag) {
            link.Tag = 0;
            // The next link starts where this one stopped (one that stands already stays).
            if (i + 1 < links.size() && links[i + 1].Tag > 0)
                links[i + 1].Top = link.Top;
        }
        return SlideTick::Moved;
    }
    return SlideTick::Finished;
}

} // namespace ql::kelmo
