/*
 * Keeps a registry of running modal loops in the order they started. Each ModalScope adds its end
 * callback when constructed and removes it when destroyed; endModalLoops calls the callbacks
 * newest first, and modalLoopDepth counts them.
 */
#include "ModalLoops.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ql::comp {

namespace {

std::vector<std::pair<const ModalScope*, std::function<void()>>>& running()
{
    static std::vector<std::pair<const ModalScope*, std::function<void()>>> loops;
    return loops;
}

} // namespace

ModalScope::ModalScope(std::function<void()> end)
{
    running().emplace_back(this, std::move(end));
}

ModalScope::~ModalScope()
{
    auto& loops = running();
    loops.erase(
        std::remove_if(loops.begin(), loops.end(), [this](const auto& l) { return l.first == this; }), loops.end());
}

void endModalLoops()
{
    // A copy: ending a loop may start or end others.
    const auto loops = running();
    // Reverse order ends the innermost loop first.
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        it->second();
}

int modalLoopDepth()
{
    return int(running().size());
}

} // namespace ql::comp
