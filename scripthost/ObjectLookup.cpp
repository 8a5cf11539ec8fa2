#include "ObjectLookup.h"

#include "Compile.h"

#include <QApplication>
#include <QWidget>

namespace ql {

namespace {

char lowerAscii(char c)
{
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
    return lowerAscii(o->objectName().toStdString()) == lowerName;
}

QObject* searchUnder(QObject* owner, const std::string& lowerName)
{
    if (IsHostFormName(owner->objectName().toStdString()))
        return nullptr;
    // An object is compared before the objects it owns; the first match in this order wins.
    for (QObject* child : owner->children()) {
        if (sameName(child, lowerName))
            return child;
        if (QObject* found = searchUnder(child, lowerName))
            return found;
    }
    return nullptr;
}

} // namespace

QObject* FindExposedComponent(const std::string& Name)
{
    if (!FormCompileAndRun)
        return nullptr;
    const std::string lowerName = lowerAscii(Name);
    const auto& table = FormCompileAndRun->ExposedComponents;
    QObject* found = nullptr;
    for (size_t i = 0; i < table.Count && i < table.Items.size(); ++i)
        if (QObject* o = table.Items[i].data(); o && sameName(o, lowerName))
            found = o;
    return found;
}

bool IsHostFormName(const std::string& Name)
{
    const std::string n = lowerAscii(Name);
    return n == "formeditorrunandcompile" || n == "formcompileandrun" || n == "formhyperlinkpaste"
        || n == "formeditbase1" || n == "aboutbox" || n.compare(0, 14, "formeditbases1") == 0;
}

QObject* FindScriptObject(const std::string& Name)
{
    if (QObject* exposed = FindExposedComponent(Name))
        return exposed;
    const std::string lowerName = lowerAscii(Name);
    if (lowerName == "application")
        return qApp;
    if (Name.empty() || !qApp)
        return nullptr;
    // The application owns its top-level windows and the objects created under it.
    for (QObject* child : qApp->children()) {
        if (sameName(child, lowerName))
            return child;
        if (QObject* found = searchUnder(child, lowerName))
            return found;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parent())
            continue;
        if (sameName(window, lowerName))
            return window;
        if (QObject* found = searchUnder(window, lowerName))
            return found;
    }
    return nullptr;
}

} // namespace ql
