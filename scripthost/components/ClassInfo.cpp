/*
 * Keeps every declared ClassInfo in one process-wide table built on first use. Classes are found
 * by case-blind name through SameAsciiName, or by Qt meta-object through a map filled at
 * declaration. The deque keeps each ClassInfo at a fixed address as more are added, which the
 * ancestor pointers, the byMeta map and the references handed out all depend on. Searches by name
 * are linear in declaration order.
 */
#include "ClassInfo.h"

#include "AsciiNames.h"

#include <QMetaObject>
#include <QWidget>

#include <unordered_map>

namespace ql::comp {

namespace {

struct ClassTable {
    std::deque<ClassInfo> classes;
    std::unordered_map<const QMetaObject*, const ClassInfo*> byMeta;
};

ClassTable& table()
{
    // A function-local static, so the table exists before any declaration that runs during
    // startup.
    static ClassTable t;
    return t;
}

} // namespace

const PropInfo* ClassInfo::findProp(std::string_view propName) const
{
    // Published properties are searched before public ones. The first case-blind match wins.
    for (const PropInfo& p : props)
        if (SameAsciiName(p.name, propName))
            return &p;
    for (const PropInfo& p : publicProps)
        if (SameAsciiName(p.name, propName))
            return &p;
    return nullptr;
}

bool ClassInfo::inheritsFrom(std::string_view className) const
{
    // TObject is answered directly because no declared chain needs to include it.
    if (SameAsciiName(className, "TObject"))
        return true;
    for (const ClassInfo* c = this; c; c = c->ancestor)
        if (SameAsciiName(c->name, className))
            return true;
    return false;
}

ClassInfo& declareClassInfo(const std::string& name, const std::string& ancestor, Binding binding,
    const QMetaObject* meta)
{
    ClassTable& t = table();
    // A repeated name returns the existing class unchanged; the new ancestor, binding and meta are
    // ignored.
    for (ClassInfo& c : t.classes)
        if (SameAsciiName(c.name, name))
            return c;
    ClassInfo info;
    info.name = name;
    info.binding = binding;
    info.meta = meta;
    if (!ancestor.empty()) {
        info.ancestor = findClassInfo(ancestor);
        Q_ASSERT_X(info.ancestor, "declareClassInfo", "the ancestor is declared first");
        if (info.ancestor) {
            // The descendant starts from a copy of its ancestor's properties, so they come first.
            // publish later replaces a property in its ancestor's place. Creation functions and
            // initial values are not inherited.
            info.props = info.ancestor->props;
            info.publicProps = info.ancestor->publicProps;
            info.acceptsControls = info.ancestor->acceptsControls;
            info.clientRect = info.ancestor->clientRect;
            info.clientOrigin = info.ancestor->clientOrigin;
            info.arrangeChildren = info.ancestor->arrangeChildren;
            info.acceptedChildren = info.ancestor->acceptedChildren;
            info.caption = info.ancestor->caption;
            info.setCaption = info.ancestor->setCaption;
        }
    }
    t.classes.push_back(std::move(info));
    ClassInfo& added = t.classes.back();
    if (meta)
        t.byMeta[meta] = &added;
    return added;
}

const ClassInfo* findClassInfo(std::string_view name)
{
    for (const ClassInfo& c : table().classes)
        if (SameAsciiName(c.name, name))
            return &c;
    return nullptr;
}

const ClassInfo* classOf(const QObject* object)
{
    if (!object)
        return nullptr;
    const ClassTable& t = table();
    // Qt superclasses are walked from the object's own class upward, so the nearest declared class
    // wins.
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
        if (auto found = t.byMeta.find(m); found != t.byMeta.end())
            return found->second;
    if (object->isWidgetType())
        return findClassInfo(static_cast<const QWidget*>(object)->isWindow() ? "TForm" : "TWinControl");
    return findClassInfo("TComponent");
}

const std::deque<ClassInfo>& declaredClasses()
{
    return table().classes;
}

void unpublish(ClassInfo& cls, std::string_view name)
{
    // Only published properties are removed; publicProps is left as it is.
    std::erase_if(cls.props, [name](const PropInfo& p) { return SameAsciiName(p.name, name); });
}

void publish(ClassInfo& cls, PropInfo prop)
{
    for (PropInfo& p : cls.props) {
        if (SameAsciiName(p.name, prop.name)) {
            p = std::move(prop);
            return;
        }
    }
    cls.props.push_back(std::move(prop));
}

} // namespace ql::comp
