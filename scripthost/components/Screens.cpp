/*
 * Implements TScreens and registers it for scripts. The helpers read the primary screen's full and
 * available geometry, or the union of all screens' geometry for the desktop. Each property getter
 * calls them on every read, so the values follow monitor changes. The cursor is held as one
 * application override cursor, and the font list is refilled on each read.
 */
#include "Screens.h"

#include "ClassInfo.h"
#include "Graphics.h"
#include "Strings.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace ql::comp {

namespace {

QScreen* primary()
{
    return QGuiApplication::primaryScreen();
}

QRect screenRect()
{
    QScreen* s = primary();
    // Without a primary screen, the empty rectangle makes Width and Height read 0.
    return s ? s->geometry() : QRect();
}

QRect workArea()
{
    QScreen* s = primary();
    return s ? s->availableGeometry() : QRect();
}

QRect desktop()
{
    QRect all;
    // The null starting rectangle adds nothing; screens at (0,0) 1920x1080 and (1920,0) 1280x1024
    // give left 0, width 3200 and height 1080.
    for (QScreen* s : QGuiApplication::screens())
        all = all.united(s->geometry());
    return all;
}

} // namespace

TScreens::TScreens(QObject* parent)
    : TScreen(parent)
    , m_fonts(new TStringList)
{
}

TScreens::~TScreens()
{
    setCursor(0);
    delete m_fonts;
}

void TScreens::setCursor(int code)
{
    if (code == m_cursor)
        return;
    // Qt stacks override cursors; restoring the one pushed earlier keeps at most one cursor from
    // this object on the stack.
    if (m_cursor != 0)
        QGuiApplication::restoreOverrideCursor();
    m_cursor = code;
    if (m_cursor != 0)
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(code)));
}

TStringList& TScreens::fonts()
{
    // Cleared first so that repeated reads don't accumulate; the same list object is returned each
    // time.
    m_fonts->Clear();
    for (const QString& family : QFontDatabase::families())
        m_fonts->Add(family);
    return *m_fonts;
}

void declareScreensClasses()
{
    ClassBuilder<TScreens> screens(
        declareClassInfo("TScreens", "TScreen", Binding::QObject, &TScreens::staticMetaObject));
    screens.info().createComponent = [](QObject*) -> QObject* { return new TScreens; };
    auto value = [&screens](const char* name, int (*read)()) {
        // The getter ignores the object; the captureless lambdas below convert to the function
        // pointer.
        screens.integer(name, [read](TScreens&) { return read(); });
    };
    screens.ord("Cursor", tCursor(), [](TScreens& s) { return int64_t(s.cursor()); },
        [](TScreens& s, int64_t v) { s.setCursor(int(v)); });
    value("DesktopHeight", [] { return desktop().height(); });
    value("DesktopLeft", [] { return desktop().left(); });
    value("DesktopTop", [] { return desktop().top(); });
    value("DesktopWidth", [] { return desktop().width(); });
    screens.object("Fonts", "TStrings", [](TScreens& s) { return ObjectRef(&s.fonts()); });
    value("Height", [] { return screenRect().height(); });
    value("MonitorCount", [] { return int(QGuiApplication::screens().size()); });
    value("PixelsPerInch", [] {
        QScreen* s = primary();
        // 96 when there is no primary screen.
        return s ? qRound(s->logicalDotsPerInch()) : 96;
    });
    value("Width", [] { return screenRect().width(); });
    value("WorkAreaHeight", [] { return workArea().height(); });
    value("WorkAreaLeft", [] { return workArea().left(); });
    value("WorkAreaTop", [] { return workArea().top(); });
    value("WorkAreaWidth", [] { return workArea().width(); });
}

} // namespace ql::comp
