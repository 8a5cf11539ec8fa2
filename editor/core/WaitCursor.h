#pragma once
// A cursor that stands over every window for as long as a command needs it: the hourglass while
// a command runs, the arrow while it asks a question or shows a message in between.
#include <QCursor>
#include <QGuiApplication>

namespace ql::kelmo {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

class WaitCursor : public OverrideCursor {
public:
    WaitCursor()
        : OverrideCursor(Qt::WaitCursor)
    {
    }
};

class NormalCursor : public OverrideCursor {
public:
    NormalCursor()
        : OverrideCursor(Qt::ArrowCursor)
    {
    }
};

} // namespace ql::kelmo
