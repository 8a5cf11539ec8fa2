#pragma once
// Controls: what every visual component shares over its Qt widget. Bounds are in the parent's
// client coordinates (below a form's menu bar); Visible and Enabled are the control's own values
// (a hidden or disabled parent hides or disables its children without changing theirs); fonts
// and colours follow the parent's while ParentFont and ParentColor are set.
//
// The properties that the platform's control classes introduce are one dictionary; a class
// publishes the ones it shows, in its own order (publishInOrder), so that each is written once.
#include "ClassInfo.h"
#include "Component.h"
#include "XLColors.h"

#include <QRect>
#include <QWidget>

#include <initializer_list>

namespace ql::comp {

class TFontObject;
class TSizeConstraints;

// TAlign ordinals.
enum AlignValue { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// TAnchors bits.
enum AnchorBit : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// ---- parent controls ----

// The control's parent control; none for a window.
QWidget* parentControl(const QWidget* control);
// Makes parent the control's parent control (none takes it out), keeping its bounds and its
// own visibility.
void setParentControl(QWidget* control, QWidget* parent);
// True when the object's class may hold controls (forms, panels, group boxes and the like).
bool isContainer(const QObject* object);
bool acceptsChild(const QObject* container, const ClassInfo& childClass);

// ---- bounds ----

// Where a container's client coordinates start inside its widget (below a form's menu bar).
QPoint clientOrigin(const QWidget* container);
// The client rectangle in widget coordinates: what alignment fills, less the border width (and
// a panel's bevels, a group box's caption, a form's menu bar).
QRect alignRect(const QWidget* container);
QRect controlBounds(const QWidget* control); // in the parent's client coordinates
void setControlBounds(QWidget* control, const QRect& bounds);
// Resizes a container and places its children at once: a hidden window gets its resize event
// only when it is shown, but scripts read its children's bounds before that.
void resizeContainer(QWidget* container, QSize size);
// Places the aligned children of a container: top, bottom, left, right, then client, each in
// the order of its current position; hidden controls take no space.
void realign(QWidget* container);
// Moves the anchored children of a container after a resize.
void applyAnchors(QWidget* container);
// Records where an anchored control stands, for later resizes of its parent.
void recordAnchors(QWidget* control);
int alignOf(const QWidget* control);

// ---- visibility and state ----

bool ownVisible(const QWidget* control);
void setOwnVisible(QWidget* control, bool visible);
bool ownEnabled(const QWidget* control);

// ---- parts ----

// The control's font, made on first use from its parent's (ParentFont) or the default font.
TFontObject& controlFont(QWidget* control);
TSizeConstraints& controlConstraints(QWidget* control);
// Shows the control's font on its widget (a new form takes the platform's default font).
void applyControlFont(QWidget* control);
// The colour the control shows: its own, its parent's while ParentColor is set, or the class's
// default.
ql::TColor controlColor(QWidget* control);
void setControlColor(QWidget* control, ql::TColor color);

// ---- publishing ----

// Publishes, in the order written, the names of a class's list: "Align Alignment Anchors
// AutoSize=True OnClick OnCanResize:TCanResizeEvent". A name is taken from own (the class's own
// properties) or else from the control dictionary; an "On" name not found there is an event of
// the type given after ":" or of its usual type. "=value" gives the class's default: the start
// value of a stored property, and what a property reads while the object has no value of its
// own (Color, the Parent flags); the class's creation gives its controls their other start
// values.
void publishInOrder(ClassInfo& cls, const char* names, const ClassInfo* own = nullptr);
// A property kept like a stored one whose write also has an effect on the widget.
PropInfo storedWithEffect(const char* name, const TypeInfo& type, PropValue defaultValue,
    std::function<void(QWidget&, const PropValue&)> effect);
// The value a stored property holds for an object (its class's default while unset).
PropValue storedValue(const ObjectRef& object, const std::string& name);

// Pops up a popup menu at a point of the screen; installed by the menus.
std::function<void(QObject* menu, QPoint globalPos)>& popupMenuHook();

// The dictionary's property of that name; nullptr when it has none.
const PropInfo* controlProperty(std::string_view name);
// The usual type of an event ("OnKeyDown" is a TKeyEvent).
const TypeInfo& eventTypeOf(std::string_view event);

// Declares TControl, TWinControl, TGraphicControl, TCustomControl and their dictionary.
void declareControlClasses();

} // namespace ql::comp
