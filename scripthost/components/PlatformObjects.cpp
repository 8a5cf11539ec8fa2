/*
 * Implements the application object with its screen, mouse and printer made on first use, the
 * wrapper component, and their script class entries. The application records itself as the
 * instance on construction. On destruction it frees its owned components in reverse order, then
 * the unowned objects it was asked to keep, and clears the instance pointer only if it still
 * points to itself.
 */
#include "PlatformObjects.h"

#include "ClassInfo.h"
#include "Component.h"

#include <QCursor>

namespace ql::comp {

namespace {

// The most recently constructed application; only that same object's destructor clears it.
TApplication* g_application = nullptr;

} // namespace

TApplication::TApplication()
{
    g_application = this;
}

TApplication::~TApplication()
{
    // The forms and objects it owns, last made first, then what belongs to nothing.
    std::vector<QObject*> owned = ownedComponents(this);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        delete *it;
    // Entries already destroyed elsewhere hold null, and deleting null does nothing.
    for (auto it = m_unowned.rbegin(); it != m_unowned.rend(); ++it)
        delete it->data();
    m_unowned.clear();
    // A later application may have replaced the pointer, so only this object's own entry is
    // cleared.
    if (g_application == this)
        g_application = nullptr;
}

TApplication* TApplication::instance()
{
    return g_application;
}

TScreen& TApplication::screen()
{
    // Made on first request and freed with the application, after the unowned objects.
    if (!m_screen)
        m_screen = std::make_unique<TScreen>();
    return *m_screen;
}

TMouse& TApplication::mouse()
{
    if (!m_mouse)
        m_mouse = std::make_unique<TMouse>();
    return *m_mouse;
}

TPrinter& TApplication::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<TPrinter>();
    return *m_printer;
}

void TApplication::keepUnowned(QObject* object)
{
    // Dead pointers are pruned on each call, so the list grows only with live objects.
    std::erase_if(m_unowned, [](const QPointer<QObject>& p) { return p.isNull(); });
    m_unowned.emplace_back(object);
}

const ClassInfo& TMouse::scriptClass() const
{
    // Looked up once per process; the class must already be declared at the first call.
    static const ClassInfo* cls = findClassInfo("TMouse");
    return *cls;
}

QPoint TMouse::cursorPos() const
{
    return QCursor::pos();
}

const ClassInfo& TPrinter::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TPrinter");
    return *cls;
}

TObjectComp::TObjectComp(QWidget* parent)
    : QWidget(parent)
{
    // No look of its own: never shown, never in the way.
    setAttribute(Qt::WA_DontShowOnScreen);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
    hide();
}

TObjectComp::~TObjectComp()
{
    // With NoDelete set, the wrapped object outlives the wrapper.
    if (NoDelete)
        return;
    // A wrapped persistent object is deleted as one; otherwise the wrapped QObject, if any, is.
    if (TPersistent* p = m_objects.persistent())
        delete p;
    else if (QObject* q = m_objects.qobject())
        delete q;
}

void TObjectComp::Attach(const ObjectRef& object, const QString& name)
{
    if (!object)
        return;
    m_objects = object;
    setComponentName(this, name);
}

void declarePlatformClasses()
{
    declareClassInfo("TApplication", "TComponent", Binding::QObject, &TApplication::staticMetaObject);
    declareClassInfo("TScreen", "TComponent", Binding::QObject, &TScreen::staticMetaObject);
    declareClassInfo("TMouse", "", Binding::Persistent);
    declareClassInfo("TPrinter", "", Binding::Persistent);

    ClassBuilder<TObjectComp> wrapper(
        declareClassInfo("TObjectComp", "TWinControl", Binding::QObject, &TObjectComp::staticMetaObject));
    wrapper.object("Objects", "TObject", [](TObjectComp& w) { return w.Objects(); })
        .boolean("NoDelete", [](TObjectComp& w) { return w.NoDelete; }, [](TObjectComp& w, bool v) { w.NoDelete = v; });
}

} // namespace ql::comp
