#pragma once
// TScreens: a component that scripts create to read the screen: its size, the desktop over every
// monitor, the work area, the number of monitors, the fonts and the screen's cursor.
#include "PlatformObjects.h"

namespace ql::comp {

class TStringList;

class TScreens : public TScreen {
    Q_OBJECT
public:
    explicit TScreens(QObject* parent = nullptr);
    ~TScreens() override;

    // The cursor over every window of the program; crDefault (0) lets each window show its own.
    int cursor() const { return m_cursor; }
    void setCursor(int code);
    // The font families, read afresh.
    TStringList& fonts();

private:
    int m_cursor = 0;
    TStringList* m_fonts;
};

// Declares TScreens.
void declareScreensClasses();

} // namespace ql::comp
