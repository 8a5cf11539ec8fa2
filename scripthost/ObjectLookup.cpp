/*
 * Finds objects by the name a script gives and holds the application object that scripts create
 * into. A lookup tries the host's exposed-component table, then the word "application", then walks
 * the ownership tree depth first: first what scripts made under the application, then the Qt
 * application's children and the parentless top-level widgets that no owner holds. Names are
 * lowered only in the range A to Z, so every other character must match exactly. The application
 * object is built on first use and lives in a function-local slot until releaseScriptApplication
 * resets it. Exposing and finding exposed components both need the global host FormCompileAndRun;
 * without it they give false or nullptr.
 */
#include "ObjectLookup.h"

#include "Compile.h"
#include "Component.h"
#include "ComponentClasses.h"
#include "PlatformObjects.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace ql {

namespace {

// A function-local static, so the slot exists on first call; resetting the unique_ptr frees the
// application.
std::unique_ptr<comp::TApplication>& applicationSlot()
{
    static std::unique_ptr<comp::TApplication> application;
    return application;
}

char lowerAscii(char c)
{
    // Only ASCII capitals change: 'Q' becomes 'q', while bytes outside A to Z, such as those of
    // UTF-8 letters, stay as they are.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowerAscii(const std::string& s)
{
    std::string r = s;
    for (auto& c : r)
        c = lowerAscii(c);
    return r;
}

bool sameName(const QObject* o, const std::string& lowerName)
{
    // The caller passes the name already lowered; only the object's name is lowered here.
    return lowerAscii(o->objectName().toStdString()) == lowerName;
}

// What an owner owns for the lookup: the components given to it, and for the program's own
// objects also their Qt children that belong to no owner (the controls of a program window).
std::vector<QObject*> ownedForLookup(const QObject* owner)
{
    std::vector<QObject*> list = comp::ownedComponents(owner);
    // Objects that scripts made own only the components given to them, never their other Qt
    // children.
    if (MadeByScript(owner))
        return list;
    for (QObject* child : owner->children())
        if (!comp::ownerOf(child) && std::find(list.begin(), list.end(), child) == list.end())
            list.push_back(child);
    return list;
}

QObject* searchUnder(const QObject* owner, const std::string& lowerName, int depth)
{
    // Host forms keep what they own; a depth bound guards against an ownership cycle.
    if (IsHostFormName(owner->objectName().toStdString()) || depth > 256)
        return nullptr;
    for (QObject* child : ownedForLookup(owner)) {
        if (sameName(child, lowerName))
            return child;
        if (QObject* found = searchUnder(child, lowerName, depth + 1))
            return found;
    }
    return nullptr;
}

// The application's tree: what scripts made under it, then the program's windows and objects
// that no owner holds.
std::vector<QObject*> applicationOwned()
{
    // Script-made objects come first, so they win over a program object of the same name.
    std::vector<QObject*> list = comp::ownedComponents(&scriptApplication());
    // Without a QApplication, only what scripts made can be found.
    if (!qApp)
        return list;
    auto take = [&list](QObject* o) {
        // The application itself, owned objects, script-made objects and duplicates are left out,
        // so each object is visited once at the top.
        if (o && o != &scriptApplication() && !comp::ownerOf(o) && !MadeByScript(o)
            && std::find(list.begin(), list.end(), o) == list.end())
            list.push_back(o);
    };
    for (QObject* child : qApp->children())
        take(child);
    // Top-level widgets are not children of qApp, so parentless windows are gathered separately.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parent())
            take(window);
    return list;
}

QObject* searchTree(const std::string& lowerName)
{
    for (QObject* top : applicationOwned()) {
        if (sameName(top, lowerName))
            return top;
        if (QObject* found = searchUnder(top, lowerName, 1))
            return found;
    }
    return nullptr;
}

} // namespace

comp::TApplication& scriptApplication()
{
    auto& slot = applicationSlot();
    if (!slot) {
        comp::declareComponentClasses();
        slot = std::make_unique<comp::TApplication>();
    }
    return *slot;
}

void releaseScriptApplication()
{
    applicationSlot().reset();
}

bool ExposeComponent(QObject* component)
{
    if (!FormCompileAndRun || !component)
        return false;
    auto& table = FormCompileAndRun->ExposedComponents;
    // A full table refuses the component and never overwrites an entry.
    if (table.Count >= table.Items.size())
        return false;
    table.Items[table.Count++] = component;
    return true;
}

QObject* FindExposedComponent(const std::string& Name)
{
    if (!FormCompileAndRun)
        return nullptr;
    const std::string lowerName = lowerAscii(Name);
    const auto& table = FormCompileAndRun->ExposedComponents;
    QObject* found = nullptr;
    // Later matches replace earlier ones, so the last entry wins: with "Edit1" at entries 0 and 2,
    // entry 2 is returned. Entries whose object reads as null are skipped.
    for (size_t i = 0; i < table.Count && i < table.Items.size(); ++i)
        if (QObject* o = table.Items[i].data(); o && sameName(o, lowerName))
            found = o;
    return found;
}

bool IsHostFormName(const std::string& Name)
{
    const std::string n = lowerAscii(Name);
    // The last test is a prefix test, so "FormEditBases12" also counts as a host form.
    return n == "formeditorrunandcompile" || n == "formcompileandrun" || n == "formhyperlinkpaste"
        || n == "formeditbase1" || n == "aboutbox" || n.compare(0, 14, "formeditbases1") == 0;
}

comp::ObjectRef FindScriptObject(const std::string& Name, bool Unwrap)
{
    // Exposed components are returned as they are, whatever Unwrap says.
    if (QObject* exposed = FindExposedComponent(Name))
        return comp::ObjectRef(exposed);
    const std::string lowerName = lowerAscii(Name);
    // Checked before the empty-name test and the tree, though after the exposed table, which can
    // shadow it.
    if (lowerName == "application")
        return comp::ObjectRef(static_cast<QObject*>(&scriptApplication()));
    // The empty name never reaches the tree, so objects without a name are never found.
    if (Name.empty())
        return {};
    QObject* found = searchTree(lowerName);
    if (!found)
        return {};
    // Only the wrapper class itself unwraps, matched by its exact class name.
    if (Unwrap) {
        const comp::ClassInfo* cls = comp::classOf(found);
        if (cls && cls->name == "TObjectComp")
            return static_cast<comp::TObjectComp*>(found)->Objects();
    }
    return comp::ObjectRef(found);
}

QObject* FindScriptObject(const std::string& Name)
{
    return FindScriptObject(Name, true).qobject();
}

void WarnNoObject(const std::string& Name)
{
    // The empty name gets its own message rather than quoting empty quotes.
    WarnScript(Name.empty() ? std::string("no object was named") : "there is no object named '" + Name + "'");
}

comp::ObjectRef FindNamedObject(const std::string& Name, bool Unwrap)
{
    comp::ObjectRef found = FindScriptObject(Name, Unwrap);
    if (!found)
        WarnNoObject(Name);
    return found;
}

bool MadeByScript(const QObject* o)
{
    const comp::ComponentState* s = comp::findComponentState(o);
    // An object without component state counts as not made by script.
    return s && s->createdByScript;
}

} // namespace ql
