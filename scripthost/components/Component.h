#pragma once
// Components: objects with a name, a tag, an owner and the list of components they own. Any
// QObject can be one; what the platform's component class keeps in its fields we keep beside
// the object in its ComponentState, made on first use and freed with the object, so that the
// program's own windows and the grid are components too without deriving from a class of ours.
//
// Ownership is not Qt's parent tree. A component's owner frees it (freeing an owner frees what
// it owns, in the order they were added); its Qt parent is its parent control, or its owner for
// components that are not controls. The owned list holds guarded pointers, so whichever of the
// two frees an object first, the other finds it gone and never frees it twice.
#include "ClassInfo.h"
#include "ObjectRef.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ql::comp {

class TFontObject;
class TSizeConstraints;

// A script's (or the program's) handler of one event of one object: the sender and the
// event's arguments.
using EventHandler = std::function<void(QObject* sender, const std::vector<ql::Variant>& args)>;

// Where an anchored control stood when its margins were last recorded.
struct AnchorRecord {
    bool valid = false;
    QRect bounds; // the control, in the parent's client coordinates
    QSize parentSize; // the parent's client size
};

struct ComponentState {
    ComponentState();
    ~ComponentState();

    int64_t tag = 0;
    QPointer<QObject> owner;
    std::vector<QPointer<QObject>> components;
    // Created by the layer for a script: only such objects may a script free.
    bool createdByScript = false;
    StoredValues stored;
    std::map<std::string, EventHandler, std::less<>> handlers; // by lowercase event name
    // Handlers of a script deliver only while their run lasts: what says so, by event.
    std::map<std::string, std::function<bool()>, std::less<>> handlerLive;
    // Objects that belong to this one and are reached through its properties (a control's font,
    // its list of items), made on first use.
    std::map<std::string, std::unique_ptr<TPersistent>, std::less<>> parts;

    // What controls keep beyond their widget.
    int align = 0; // TAlign ordinal
    uint8_t anchors = 0x3; // akLeft, akTop
    AnchorRecord anchorRecord;
    int borderWidth = 0;
    // Unset: the class's default.
    std::optional<int32_t> color;
    std::optional<bool> parentColor;
    std::optional<bool> parentFont;
    std::optional<bool> showHint;
    std::optional<bool> parentShowHint;
    QString hint;
    int cursor = 0;
    QPointer<QObject> popupMenu;
    bool popupConnected = false;
    // A container's windowed children in tab order.
    std::vector<QPointer<QWidget>> tabList;
    bool layoutWatched = false;
};

// The state of a component, made on first use; freed (with what it owns) when the object goes.
ComponentState& componentState(QObject* object);
// nullptr while the object has none.
ComponentState* findComponentState(const QObject* object);

// ---- ownership ----

QObject* ownerOf(const QObject* component);
// The live components that owner owns, in the order they were added.
std::vector<QObject*> ownedComponents(const QObject* owner);
// Makes owner the component's owner, taking it from its previous owner; owner may be none.
void insertComponent(QObject* owner, QObject* component);
// Owner or owner's owner and so on.
bool ownsIndirectly(const QObject* owner, const QObject* component);

// ---- names ----

bool isValidComponentName(const QString& name);
// Renames the component: the name must be an identifier (or empty) and unique among the
// components of its owner, compared without regard to case; raises EPropertyError otherwise.
// A caption that equals the old name follows it.
void setComponentName(QObject* component, const QString& name);
// Compares without regard to the case of A to Z; other characters as they are.
bool sameComponentName(const QString& a, const QString& b);

// ---- events ----

void setEventHandler(QObject* object, std::string_view event, EventHandler handler);
// A script's handler, which delivers only while live() says its run lasts; outside it the event
// counts as unhandled, so the control does what it does without a handler (an owner-drawn item
// is drawn as the platform draws it instead of staying blank).
void setScriptEventHandler(QObject* object, std::string_view event, EventHandler handler, std::function<bool()> live);
const EventHandler* eventHandler(const QObject* object, std::string_view event);
// True when the object has a handler of that event that would run now.
bool handlesEvent(const QObject* object, std::string_view event);
// Calls the handler of that event, if it would run now; false when it did not run.
bool raiseEvent(QObject* sender, std::string_view event, const std::vector<ql::Variant>& args = {});

// ---- parts ----

// The part of that name, made by make on first use; it lives as long as the object.
template <class T, class Make> T& componentPart(QObject* object, const char* name, Make make)
{
    auto& parts = componentState(object).parts;
    auto found = parts.find(name);
    if (found == parts.end())
        found = parts.emplace(name, std::unique_ptr<TPersistent>(make())).first;
    return static_cast<T&>(*found->second);
}

} // namespace ql::comp
