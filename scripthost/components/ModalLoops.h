#pragma once
// The nested loops in which a script waits for a window it opened (a modal form, a file dialog,
// a popup menu). While one runs it says how it is ended, so that a script that ends does not stay
// waiting in it: endModalLoops ends every loop that runs, innermost first.
#include <functional>

namespace ql::comp {

class ModalScope {
public:
    explicit ModalScope(std::function<void()> end);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

void endModalLoops();
// How many loops run now.
int modalLoopDepth();

} // namespace ql::comp
