#include "FormatOwners.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace ql {

size_t FormatHash::operator()(const TFormating* f) const
{
    size_t h = std::hash<std::string_view>()(f->Fonts.Name);
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(uint32_t(f->Color));
    mix(uint32_t(f->Fonts.Color));
    mix(uint32_t(f->Fonts.Size));
    mix(f->Fonts.Style | (f->VertAlign << 8) | (f->Frame << 16) | (uint64_t(f->WrapMode) << 24)
        | (uint64_t(f->HorzAlign) << 32));
    mix(uint32_t(f->Indent));
    for (int i = 0; i < kBorderSides; ++i)
        mix(f->BorderStyles[size_t(i)] | (uint64_t(uint32_t(f->BorderColors[size_t(i)])) << 8));
    return h;
}

std::pair<int32_t, bool> TFormatOwners::Add(const TFormating* format, int32_t index)
{
    const auto [it, fresh] = FOwners.emplace(format, index);
    return { it->second, fresh };
}

int32_t TFormatOwners::Owner(const TFormating& format) const
{
    const auto it = FOwners.find(&format);
    return it == FOwners.end() ? -1 : it->second;
}

int TFormatOwners::FindBelow(const TCellList& list, const TFormating& format, int n)
{
    const size_t last = std::min(size_t(std::max(n, 0)), list.size());
    for (; FTaken < last; ++FTaken) {
        const TGridObj* obj = list[FTaken].Object.get();
        if (obj && obj->SharedFormat < 0 && obj->Formating)
            FOwners.emplace(obj->Formating.get(), int32_t(FTaken));
    }
    // The map holds the first owner of all entries taken: when that lies at n or beyond (an
    // earlier call reached further), no entry below n owns an equal format.
    const int32_t owner = Owner(format);
    return owner >= 0 && owner < n ? owner : -1;
}

} // namespace ql
