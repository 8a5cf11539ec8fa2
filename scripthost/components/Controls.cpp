/*
 * Gives the layer's control classes a shared table of control properties and the behaviour behind
 * them: bounds in the parent's client coordinates, alignment and anchors, inherited font, colour
 * and hint, tab order, size constraints and a popup menu. buildDictionary fills that table once;
 * publishInOrder copies chosen entries into a class, in the order named, taking them from the
 * class itself, then the table, and treating unknown "On" names as events. Most of a control's
 * extra state lives in its ComponentState. Layout runs through realign and applyAnchors: setting
 * bounds, alignment, visibility or constraints realigns the parent, and LayoutWatcher does both
 * whenever a watched container is resized.
 */
#include "Controls.h"

#include "AnsiText.h"
#include "AsciiNames.h"
#include "Graphics.h"
#include "PropAccess.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>

#include <algorithm>
#include <sstream>

namespace ql::comp {

namespace {

// ---- layout: containers realign and move anchored children when they are resized ----

class LayoutWatcher : public QObject {
public:
    static LayoutWatcher& instance()
    {
        // Made once and kept for the process; every watched container shares this one filter.
        static LayoutWatcher* watcher = new LayoutWatcher;
        return *watcher;
    }
    void watch(QWidget* container)
    {
        ComponentState& s = componentState(container);
        // The flag in the container's state keeps one container from getting the filter installed
        // twice.
        if (s.layoutWatched)
            return;
        s.layoutWatched = true;
        container->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Anchored children move first, from the container's new size, then aligned children are
        // placed in what the align rectangle leaves.
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            applyAnchors(w);
            realign(w);
        }
        // Returning false lets the container still handle its own resize.
        return false;
    }
};

// True while a font is being copied from a parent, so that fontChanged does not take the copy for
// a script's own change and clear ParentFont.
bool propagatingFont = false;

std::optional<bool> classDefaultFlag(const QWidget* control, const char* name)
{
    const ClassInfo* cls = classOf(control);
    const PropInfo* p = cls ? cls->findProp(name) : nullptr;
    if (!p)
        return std::nullopt;
    // The flag's default as the control's class publishes it; nullopt when the class does not
    // publish that property.
    return p->defaultValue.ord != 0;
}

bool flagOf(const QWidget* control, std::optional<bool> ComponentState::*field, const char* name, bool fallback)
{
    // An explicit setting in the state wins; otherwise the class default, and failing that the
    // given fallback.
    if (const ComponentState* s = findComponentState(control); s && (s->*field))
        return *(s->*field);
    return classDefaultFlag(control, name).value_or(fallback);
}

bool parentFontOf(const QWidget* c)
{
    return flagOf(c, &ComponentState::parentFont, "ParentFont", true);
}

bool parentColorOf(const QWidget* c)
{
    return flagOf(c, &ComponentState::parentColor, "ParentColor", true);
}

bool effectiveShowHint(const QWidget* c)
{
    // Walks up parent controls until one stops following its parent (ParentShowHint false) or has
    // no parent control; that one's ShowHint decides. For example, a button following a panel
    // whose ShowHint is set shows its hint.
    for (const QWidget* w = c; w; w = parentControl(w)) {
        if (!flagOf(w, &ComponentState::parentShowHint, "ParentShowHint", true) || !parentControl(w))
            return flagOf(w, &ComponentState::showHint, "ShowHint", false);
    }
    return false;
}

void updateToolTip(QWidget* control)
{
    const ComponentState* s = findComponentState(control);
    const QString hint = s ? s->hint : QString();
    // Only the text before the first "|" goes in the tool tip; with hints off the tool tip is
    // cleared.
    control->setToolTip(effectiveShowHint(control) ? hint.section(QLatin1Char('|'), 0, 0) : QString());
}

void applyFont(QWidget* control, const TFontObject& font)
{
    // Besides the font, the font's colour becomes the palette's text colours for labels, edits and
    // buttons.
    control->setFont(font.value().ToQFont());
    QPalette palette = control->palette();
    const QColor text = toQColor(font.value().GetColor());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    control->setPalette(palette);
}

void fontChanged(QWidget* control)
{
    ComponentState& s = componentState(control);
    // A change not coming from a parent means the control now has a font of its own, so it stops
    // following its parent.
    if (!propagatingFont)
        s.parentFont = false;
    auto found = s.parts.find("Font");
    // A control whose font part was never made has nothing to apply yet.
    if (found == s.parts.end())
        return;
    const auto& font = static_cast<const TFontObject&>(*found->second);
    applyFont(control, font);
    // Children that follow their parent's font take the new one.
    for (QObject* child : control->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        ComponentState* cs = findComponentState(w);
        // Only child controls that already have a font part are updated; one without takes its
        // parent's font when its part is first made.
        if (w->isWindow() || !cs || !parentFontOf(w) || !cs->parts.count("Font"))
            continue;
        // The previous value is restored rather than cleared, because the Assign below calls
        // fontChanged on the child, which copies on to its own children while the flag stays set.
        const bool was = propagatingFont;
        propagatingFont = true;
        controlFont(w).Assign(ObjectRef(const_cast<TFontObject*>(&font)));
        propagatingFont = was;
    }
}

void applyColor(QWidget* control, ql::TColor color)
{
    QPalette palette = control->palette();
    const QColor c = toQColor(color);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    control->setPalette(palette);
    // Filling the background is turned off for clNone, so the control shows what lies behind it.
    control->setAutoFillBackground(color != ql::clNone);
}

// Windowed children of a container in their tab order.
std::vector<QWidget*> tabList(QWidget* container)
{
    std::vector<QWidget*> list;
    if (ComponentState* s = findComponentState(container)) {
        // Entries for freed controls, or for controls that have since moved to another parent, are
        // dropped from the stored list before it is read.
        std::erase_if(s->tabList, [container](const QPointer<QWidget>& w) { return !w || w->parentWidget() != container; });
        for (const auto& w : s->tabList)
            list.push_back(w.data());
    }
    return list;
}

void applyTabOrder(const std::vector<QWidget*>& list)
{
    // Chains each control after the one before it, so the platform's focus order follows the list.
    for (size_t i = 1; i < list.size(); ++i)
        QWidget::setTabOrder(list[i - 1], list[i]);
}

int tabOrderOf(QWidget* control)
{
    QWidget* parent = parentControl(control);
    if (!parent)
        return -1;
    const auto list = tabList(parent);
    const auto it = std::find(list.begin(), list.end(), control);
    // -1 when the control has no parent control or is not in its parent's list.
    return it == list.end() ? -1 : int(it - list.begin());
}

void setTabOrderOf(QWidget* control, int value)
{
    QWidget* parent = parentControl(control);
    if (!parent)
        return;
    ComponentState& ps = componentState(parent);
    // Called for its pruning, so positions count only live children still in this container.
    tabList(parent);
    std::erase_if(ps.tabList, [control](const QPointer<QWidget>& w) { return w == control; });
    // A negative value or one beyond the end puts the control last; with three others listed, 5
    // gives position 3.
    const int position = value < 0 || size_t(value) > ps.tabList.size() ? int(ps.tabList.size()) : value;
    ps.tabList.insert(ps.tabList.begin() + position, control);
    applyTabOrder(tabList(parent));
}

std::optional<ql::TColor> colorByName(const std::string& name)
{
    // The colour names that class defaults may use in publishInOrder's "Name=Default" words.
    static const std::pair<const char*, ql::TColor> colors[] = { { "clBlack", ql::clBlack },
        { "clWhite", ql::clWhite }, { "clBtnFace", ql::clBtnFace }, { "clWindow", ql::clWindow },
        { "clWindowText", ql::clWindowText }, { "clBtnHighlight", ql::clBtnHighlight },
        { "clInfoBk", ql::clInfoBk }, { "clNone", ql::clNone } };
    for (const auto& [n, c] : colors)
        if (name == n)
            return c;
    return std::nullopt;
}

PropValue parseDefault(const TypeInfo& type, const std::string& text)
{
    switch (type.kind) {
    case TypeKind::Enumeration:
        // An enumeration default is given by value name; an unknown name gives ordinal 0.
        return PropValue::ofOrd(type.valueOf(text).value_or(0));
    case TypeKind::Set: {
        std::string unknown;
        // A set default that cannot be read gives the empty set.
        return PropValue::ofOrd(int64_t(textToSet(type, text, unknown).value_or(0)));
    }
    case TypeKind::Integer:
    case TypeKind::Char:
        // Integer defaults may be colour names (as for Color); otherwise the text is read as a
        // decimal number.
        if (const std::optional<ql::TColor> color = colorByName(text))
            return PropValue::ofOrd(*color);
        return PropValue::ofOrd(std::stoll(text));
    case TypeKind::Float:
        return PropValue::ofNum(std::stod(text));
    default:
        return PropValue::ofText(QString::fromStdString(text));
    }
}

ClassInfo& dictionary()
{
    // A ClassInfo used only as the table of control properties; it is never declared as a class.
    static ClassInfo d;
    return d;
}

void buildDictionary()
{
    ClassInfo& dict = dictionary();
    // A filled table means it was already built; buildDictionary may be called from several
    // places.
    if (!dict.props.empty())
        return;
    ClassBuilder<QWidget> d(dict);
    const TypeInfo& align
        = enumType("TAlign", { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom" });
    const TypeInfo& anchorKind = enumType("TAnchorKind", { "akLeft", "akTop", "akRight", "akBottom" });
    const TypeInfo& anchors = setType("TAnchors", anchorKind);
    const TypeInfo& bevelEdge = enumType("TBevelEdge", { "beLeft", "beTop", "beRight", "beBottom" });
    const TypeInfo& bevelEdges = setType("TBevelEdges", bevelEdge);
    const TypeInfo& bevelCut = enumType("TBevelCut", { "bvNone", "bvLowered", "bvRaised", "bvSpace" });
    const TypeInfo& bevelKind = enumType("TBevelKind", { "bkNone", "bkTile", "bkSoft", "bkFlat" });
    const TypeInfo& biDi = enumType(
        "TBiDiMode", { "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly" });
    const TypeInfo& borderStyle = enumType("TBorderStyle", { "bsNone", "bsSingle" });
    const TypeInfo& dragKind = enumType("TDragKind", { "dkDrag", "dkDock" });
    const TypeInfo& dragMode = enumType("TDragMode", { "dmManual", "dmAutomatic" });
    const TypeInfo& helpType = enumType("THelpType", { "htKeyword", "htContext" });
    const TypeInfo& imeMode = enumType("TImeMode",
        { "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
            "imChinese", "imSHanguel", "imHanguel" });
    // -1 stands for a control not in its parent's tab order.
    const TypeInfo& tabOrder = integerType("TTabOrder", -1, 32767);

    // Position and size go through controlBounds and setControlBounds, so they are in the parent's
    // client coordinates and setting them clamps to constraints and realigns the parent.
    d.integer("Left", [](QWidget& w) { return controlBounds(&w).x(); },
         [](QWidget& w, int v) {
             QRect r = controlBounds(&w);
             r.moveLeft(v);
             setControlBounds(&w, r);
         })
        .integer("Top", [](QWidget& w) { return controlBounds(&w).y(); },
            [](QWidget& w, int v) {
                QRect r = controlBounds(&w);
                r.moveTop(v);
                setControlBounds(&w, r);
            })
        .integer("Width", [](QWidget& w) { return controlBounds(&w).width(); },
            [](QWidget& w, int v) {
                QRect r = controlBounds(&w);
                // A negative width or height is stored as 0.
                r.setWidth(std::max(0, v));
                setControlBounds(&w, r);
            })
        .integer("Height", [](QWidget& w) { return controlBounds(&w).height(); },
            [](QWidget& w, int v) {
                QRect r = controlBounds(&w);
                r.setHeight(std::max(0, v));
                setControlBounds(&w, r);
            })
        .ord("Cursor", tCursor(), [](QWidget& w) {
                const ComponentState* s = findComponentState(&w);
                return int64_t(s ? s->cursor : 0);
            },
            [](QWidget& w, int64_t v) {
                componentState(&w).cursor = int(v);
                applyCursor(&w, int(v));
            })
        .text("Hint", [](QWidget& w) {
                const ComponentState* s = findComponentState(&w);
                return s ? s->hint : QString();
            },
            [](QWidget& w, const QString& v) {
                componentState(&w).hint = v;
                updateToolTip(&w);
            })
        .stored("HelpType", helpType, PropValue::ofOrd(1))
        .stored("HelpKeyword", tString())
        .stored("HelpContext", integerType("THelpContext", -2147483647 - 1, 2147483647))
        .ord("Align", align, [](QWidget& w) { return int64_t(alignOf(&w)); },
            [](QWidget& w, int64_t v) {
                componentState(&w).align = int(v);
                // Changing alignment re-lays out the siblings, so the parent is realigned at once.
                if (QWidget* parent = parentControl(&w))
                    realign(parent);
            })
        .ord("Anchors", anchors, [](QWidget& w) {
                const ComponentState* s = findComponentState(&w);
                // A control with no state reports the default anchors, akLeft and akTop.
                return int64_t(s ? s->anchors : akLeft | akTop);
            },
            [](QWidget& w, int64_t v) {
                componentState(&w).anchors = uint8_t(v);
                // The margins are measured again from where the control stands now, so later
                // parent resizes keep these anchors from this place.
                recordAnchors(&w);
            })
        .stored("AutoSize", tBoolean())
        .stored("BevelEdges", bevelEdges, PropValue::ofOrd(15))
        .stored("BevelInner", bevelCut, PropValue::ofOrd(2))
        .stored("BevelKind", bevelKind)
        .stored("BevelOuter", bevelCut, PropValue::ofOrd(1))
        .stored("BevelWidth", integerType("TBevelWidth", 1, 2147483647), PropValue::ofOrd(1))
        .stored("BiDiMode", biDi)
        .add(storedWithEffect("BorderStyle", borderStyle, PropValue::ofOrd(1),
            [](QWidget& w, const PropValue& v) {
                // The border is shown as a frame on line edits and on frames; other widgets only
                // keep the value.
                if (auto* e = qobject_cast<QLineEdit*>(&w))
                    e->setFrame(v.ord != 0);
                else if (auto* f = qobject_cast<QFrame*>(&w))
                    f->setFrameStyle(v.ord != 0 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
            }))
        .integer("BorderWidth", [](QWidget& w) {
                const ComponentState* s = findComponentState(&w);
                return s ? s->borderWidth : 0;
            },
            [](QWidget& w, int v) {
                componentState(&w).borderWidth = std::max(0, v);
                // The border narrows this control's own align rectangle, so its aligned children
                // are placed again.
                realign(&w);
            })
        .ord("Color", tColor(), [](QWidget& w) { return int64_t(controlColor(&w)); },
            [](QWidget& w, int64_t v) { setControlColor(&w, ql::TColor(v)); })
        .object("Constraints", "TSizeConstraints", [](QWidget& w) { return ObjectRef(&controlConstraints(&w)); },
            [](QWidget& w, const ObjectRef& v) { controlConstraints(&w).Assign(v); })
        .stored("Ctl3D", tBoolean(), PropValue::ofOrd(1))
        .stored("DockSite", tBoolean())
        .stored("DragCursor", tCursor(), PropValue::ofOrd(-12))
        .stored("DragKind", dragKind)
        .stored("DragMode", dragMode)
        .boolean("Enabled", [](QWidget& w) { return ownEnabled(&w); }, [](QWidget& w, bool v) { w.setEnabled(v); })
        .object("Font", "TFont", [](QWidget& w) { return ObjectRef(&controlFont(&w)); },
            [](QWidget& w, const ObjectRef& v) {
                // Assigning nothing leaves the font as it is.
                if (v)
                    controlFont(&w).Assign(v);
            })
        .stored("ImeMode", imeMode, PropValue::ofOrd(3))
        .stored("ImeName", tString())
        .stored("OEMConvert", tBoolean())
        .stored("ParentBiDiMode", tBoolean(), PropValue::ofOrd(1))
        .stored("ParentBackground", tBoolean(), PropValue::ofOrd(1))
        .boolean("ParentColor", [](QWidget& w) { return parentColorOf(&w); },
            [](QWidget& w, bool v) {
                ComponentState& s = componentState(&w);
                s.parentColor = v;
                // Following the parent again drops the control's own colour and returns its
                // palette and background to the defaults.
                if (v) {
                    s.color.reset();
                    w.setAutoFillBackground(false);
                    w.setPalette(QPalette());
                }
            })
        .stored("ParentCtl3D", tBoolean(), PropValue::ofOrd(1))
        .boolean("ParentFont", [](QWidget& w) { return parentFontOf(&w); },
            [](QWidget& w, bool v) {
                componentState(&w).parentFont = v;
                if (v)
                    if (QWidget* parent = parentControl(&w)) {
                        // Copying under the flag keeps ParentFont true; without it fontChanged
                        // would clear the setting just made.
                        propagatingFont = true;
                        controlFont(&w).Assign(ObjectRef(&controlFont(parent)));
                        propagatingFont = false;
                    }
            })
        .boolean("ParentShowHint", [](QWidget& w) { return flagOf(&w, &ComponentState::parentShowHint, "ParentShowHint", true); },
            [](QWidget& w, bool v) {
                componentState(&w).parentShowHint = v;
                updateToolTip(&w);
            })
        .object("PopupMenu", "TPopupMenu", [](QWidget& w) {
                const ComponentState* s = findComponentState(&w);
                return s ? ObjectRef(s->popupMenu.data()) : ObjectRef();
            },
            [](QWidget& w, const ObjectRef& v) {
                ComponentState& s = componentState(&w);
                // The signal is connected only once per widget; the slot reads the current menu
                // when the request comes, so later assignments need no new connection.
                if (!s.popupConnected && v) {
                    s.popupConnected = true;
                    QObject::connect(&w, &QWidget::customContextMenuRequested, &w, [&w](const QPoint& at) {
                        const ComponentState* cs = findComponentState(&w);
                        // Nothing is shown while no menu is set or the host has set no hook.
                        if (cs && cs->popupMenu && popupMenuHook())
                            popupMenuHook()(cs->popupMenu.data(), w.mapToGlobal(at));
                    });
                }
                s.popupMenu = v.qobject();
                w.setContextMenuPolicy(v ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
            })
        .boolean("ShowHint", [](QWidget& w) { return flagOf(&w, &ComponentState::showHint, "ShowHint", false); },
            [](QWidget& w, bool v) {
                ComponentState& s = componentState(&w);
                s.showHint = v;
                // Setting ShowHint directly stops the control from following its parent's setting,
                // as the effective hint walk requires.
                s.parentShowHint = false;
                updateToolTip(&w);
            })
        .ord("TabOrder", tabOrder, [](QWidget& w) { return int64_t(tabOrderOf(&w)); },
            [](QWidget& w, int64_t v) { setTabOrderOf(&w, int(v)); })
        .boolean("TabStop", [](QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) != 0; },
            [](QWidget& w, bool v) { w.setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus); })
        .stored("UseDockManager", tBoolean())
        .boolean("Visible", [](QWidget& w) { return ownVisible(&w); }, [](QWidget& w, bool v) { setOwnVisible(&w, v); })
        .stored("Action", classType("TBasicAction"))
        .stored("HideSelection", tBoolean(), PropValue::ofOrd(1))
        .stored("ItemHeight", tInteger(), PropValue::ofOrd(16));
}

struct EventTypeName {
    const char* event;
    const char* type;
};

// Events not listed here are plain notify events.
const EventTypeName kEventTypes[] = {
    { "OnMouseDown", "TMouseEvent" },
    { "OnMouseUp", "TMouseEvent" },
    { "OnMouseMove", "TMouseMoveEvent" },
    { "OnMouseWheel", "TMouseWheelEvent" },
    { "OnMouseWheelDown", "TMouseWheelUpDownEvent" },
    { "OnMouseWheelUp", "TMouseWheelUpDownEvent" },
    { "OnCanResize", "TCanResizeEvent" },
    { "OnConstrainedResize", "TConstrainedResizeEvent" },
    { "OnContextPopup", "TContextPopupEvent" },
    { "OnDragDrop", "TDragDropEvent" },
    { "OnDragOver", "TDragOverEvent" },
    { "OnStartDrag", "TStartDragEvent" },
    { "OnEndDrag", "TEndDragEvent" },
    { "OnStartDock", "TStartDockEvent" },
    { "OnEndDock", "TEndDragEvent" },
    { "OnKeyDown", "TKeyEvent" },
    { "OnKeyUp", "TKeyEvent" },
    { "OnKeyPress", "TKeyPressEvent" },
    { "OnDockDrop", "TDockDropEvent" },
    { "OnDockOver", "TDockOverEvent" },
    { "OnGetSiteInfo", "TGetSiteInfoEvent" },
    { "OnUnDock", "TUnDockEvent" },
    { "OnDrawItem", "TDrawItemEvent" },
    { "OnMeasureItem", "TMeasureItemEvent" },
    { "OnClose", "TCloseEvent" },
    { "OnCloseQuery", "TCloseQueryEvent" },
    { "OnHelp", "THelpEvent" },
    { "OnShortCut", "TShortCutEvent" },
};

} // namespace

PropValue storedValue(const ObjectRef& object, const std::string& name)
{
    // A value stored on the object wins; otherwise the default of the object's own property of
    // that name, and an empty value when there is none.
    if (StoredValues* values = storedValuesOf(object, false))
        if (auto found = values->find(name); found != values->end())
            return found->second;
    const PropInfo* own = findPropInfo(object, name);
    return own ? own->defaultValue : PropValue();
}

PropInfo storedWithEffect(const char* name, const TypeInfo& type, PropValue defaultValue,
    std::function<void(QWidget&, const PropValue&)> effect)
{
    // The value is kept in the object's stored values like any stored property; only setting has
    // an effect.
    PropInfo p { name, &type, {}, {}, false, defaultValue };
    const std::string key = name;
    p.get = [key](const ObjectRef& r) { return storedValue(r, key); };
    p.set = [key, effect](const ObjectRef& r, const PropValue& v) {
        (*storedValuesOf(r, true))[key] = v;
        if (QWidget* w = r.as<QWidget>())
            effect(*w, v);
    };
    return p;
}

std::function<void(QObject* menu, QPoint globalPos)>& popupMenuHook()
{
    // Empty until the host sets it; the popup slot checks for that before calling it.
    static std::function<void(QObject*, QPoint)> hook;
    return hook;
}

// ---- parent controls ----

QWidget* parentControl(const QWidget* control)
{
    // A window has no parent control even when it has a Qt parent widget.
    if (!control || control->isWindow())
        return nullptr;
    return control->parentWidget();
}

void setParentControl(QWidget* control, QWidget* parent)
{
    // A control made without a parent is a window that was never shown; its own Visible is
    // still the control's default, True, unless a script hid it.
    const bool visible = control->isWindow()
        ? !(control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->testAttribute(Qt::WA_WState_Hidden))
        : ownVisible(control);
    // Bounds are taken before the reparenting and then placed in the new parent's client area, so
    // Left and Top keep their values across the move.
    const QRect bounds = controlBounds(control);
    QWidget* old = parentControl(control);
    if (old != parent) {
        // Reparenting hides the widget, which is why visibility was captured before and is
        // restored below; the old parent is realigned to close the gap.
        control->setParent(parent);
        if (old)
            realign(old);
    }
    if (parent) {
        // The new parent from now on realigns and moves anchored children when it is resized.
        LayoutWatcher::instance().watch(parent);
        const QPoint origin = clientOrigin(parent);
        control->move(bounds.topLeft() + origin);
        // Every windowed control has its place in the tab order, whether it takes the focus
        // or not.
        if (const ClassInfo* cls = classOf(control); cls && cls->inheritsFrom("TWinControl")) {
            ComponentState& ps = componentState(parent);
            // A control moved back into the same parent keeps its place instead of being listed
            // twice.
            if (std::none_of(ps.tabList.begin(), ps.tabList.end(), [control](const auto& w) { return w == control; }))
                ps.tabList.emplace_back(control);
            applyTabOrder(tabList(parent));
        }
        // A control that follows its parent's font takes the one it has now.
        if (ComponentState* s = findComponentState(control); s && s->parts.count("Font") && parentFontOf(control)) {
            propagatingFont = true;
            controlFont(control).Assign(ObjectRef(&controlFont(parent)));
            propagatingFont = false;
        }
        // Restored only after the font is in place; a control moved to no parent keeps the hidden
        // state reparenting gave it.
        control->setVisible(visible);
        // Anchors are recorded against the new parent before realigning it, which may move this
        // control if it is aligned.
        recordAnchors(control);
        realign(parent);
    }
}

bool isContainer(const QObject* object)
{
    const ClassInfo* cls = classOf(object);
    // A container is a widget whose class accepts controls.
    return object && object->isWidgetType() && cls && cls->acceptsControls;
}

bool acceptsChild(const QObject* container, const ClassInfo& childClass)
{
    if (!isContainer(container))
        return false;
    const ClassInfo* cls = classOf(container);
    // A container class listing no accepted children takes a child of any class; otherwise the
    // child must descend from one of those listed.
    if (cls->acceptedChildren.empty())
        return true;
    return std::any_of(cls->acceptedChildren.begin(), cls->acceptedChildren.end(),
        [&](const std::string& name) { return childClass.inheritsFrom(name); });
}

// ---- bounds ----

QPoint clientOrigin(const QWidget* container)
{
    const ClassInfo* cls = classOf(container);
    // Where the client area starts in the widget, from the class's hook; (0, 0) when the class has
    // none.
    return cls && cls->clientOrigin ? cls->clientOrigin(*container) : QPoint();
}

QRect alignRect(const QWidget* container)
{
    const ClassInfo* cls = classOf(container);
    QRect r = cls && cls->clientRect ? cls->clientRect(*container) : container->rect();
    const ComponentState* s = findComponentState(container);
    const int border = s ? s->borderWidth : 0;
    // The border width is taken off every side: a 200 by 100 client area with border 5 gives (5,
    // 5) sized 190 by 90.
    return r.adjusted(border, border, -border, -border);
}

QRect controlBounds(const QWidget* control)
{
    // A window's bounds are its own position and size; a child's are its geometry less its
    // parent's client origin.
    if (control->isWindow())
        return QRect(control->pos(), control->size());
    QRect r = control->geometry();
    if (const QWidget* parent = control->parentWidget())
        r.translate(-clientOrigin(parent));
    return r;
}

void setControlBounds(QWidget* control, const QRect& bounds)
{
    QRect r = bounds;
    // Constraints apply only when the control already has a constraints part.
    if (const ComponentState* s = findComponentState(control); s && s->parts.count("Constraints"))
        r.setSize(static_cast<const TSizeConstraints&>(*s->parts.at("Constraints")).clamp(r.size()));
    if (control->isWindow()) {
        control->move(r.topLeft());
        // A window is resized through resizeContainer, so its anchored and aligned children
        // follow; anchors are not recorded since it has no parent control.
        resizeContainer(control, r.size());
        return;
    }
    if (QWidget* parent = control->parentWidget())
        r.translate(clientOrigin(parent));
    control->setGeometry(r);
    // Recording after the move makes later parent resizes keep the new margins.
    recordAnchors(control);
    if (QWidget* parent = parentControl(control))
        realign(parent);
}

void resizeContainer(QWidget* container, QSize size)
{
    // Anchored children are moved from the new size before aligned ones take what the align
    // rectangle leaves.
    container->resize(size);
    applyAnchors(container);
    realign(container);
}

int alignOf(const QWidget* control)
{
    const ComponentState* s = findComponentState(control);
    // alNone for a control without state.
    return s ? s->align : alNone;
}

void realign(QWidget* container)
{
    // Placing children resizes them, which realigns their own children; never this one again.
    static std::vector<QWidget*> busy;
    // Set while this container's children are placed; a nested call for the same container returns
    // at once.
    if (std::find(busy.begin(), busy.end(), container) != busy.end())
        return;
    // A class may arrange its children its own way first; aligned children are still placed below.
    if (const ClassInfo* cls = classOf(container); cls && cls->arrangeChildren)
        cls->arrangeChildren(*container);
    std::vector<QWidget*> children[alClient + 1];
    bool any = false;
    for (QObject* child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        const int a = alignOf(w);
        // Windows, unaligned or hidden children and any ordinal beyond alClient, such as alCustom,
        // are left where they are.
        if (w->isWindow() || a == alNone || a > alClient || !ownVisible(w))
            continue;
        children[a].push_back(w);
        any = true;
    }
    if (!any)
        return;
    // Only pushed once there is something to place, and popped at the end.
    busy.push_back(container);
    QRect r = alignRect(container);
    auto place = [](QWidget* w, QRect g) {
        if (const ComponentState* s = findComponentState(w); s && s->parts.count("Constraints"))
            g.setSize(static_cast<const TSizeConstraints&>(*s->parts.at("Constraints")).clamp(g.size()));
        w->setGeometry(g);
    };
    auto byTop = [](QWidget* a, QWidget* b) { return a->y() < b->y(); };
    // Each side takes its children in their current order from that edge, so stable sorting keeps
    // equal ones in child order.
    std::stable_sort(children[alTop].begin(), children[alTop].end(), byTop);
    for (QWidget* w : children[alTop]) {
        const int h = w->height();
        place(w, QRect(r.left(), r.top(), r.width(), h));
        // The height used is the one after placing, so a height clamped by constraints is what the
        // remaining area loses. For example, in a 200 by 100 area, a top child of height 20 takes
        // (0, 0, 200, 20), a bottom child of height 10 takes y 90 to 99, and a client child gets
        // (0, 20) sized 200 by 70.
        r.setTop(r.top() + w->height());
    }
    std::stable_sort(children[alBottom].begin(), children[alBottom].end(),
        [](QWidget* a, QWidget* b) { return a->geometry().bottom() > b->geometry().bottom(); });
    for (QWidget* w : children[alBottom]) {
        const int h = w->height();
        place(w, QRect(r.left(), r.bottom() + 1 - h, r.width(), h));
        r.setBottom(r.bottom() - w->height());
    }
    std::stable_sort(children[alLeft].begin(), children[alLeft].end(),
        [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : children[alLeft]) {
        const int width = w->width();
        place(w, QRect(r.left(), r.top(), width, r.height()));
        r.setLeft(r.left() + w->width());
    }
    std::stable_sort(children[alRight].begin(), children[alRight].end(),
        [](QWidget* a, QWidget* b) { return a->geometry().right() > b->geometry().right(); });
    for (QWidget* w : children[alRight]) {
        const int width = w->width();
        place(w, QRect(r.right() + 1 - width, r.top(), width, r.height()));
        r.setRight(r.right() - w->width());
    }
    for (QWidget* w : children[alClient])
        place(w, QRect(r.topLeft(), QSize(std::max(0, r.width()), std::max(0, r.height()))));
    busy.pop_back();
}

void recordAnchors(QWidget* control)
{
    QWidget* parent = parentControl(control);
    // A window has no parent to anchor to; nothing is recorded.
    if (!parent)
        return;
    ComponentState& s = componentState(control);
    s.anchorRecord.valid = true;
    s.anchorRecord.bounds = controlBounds(control);
    // The parent's size is that of its align rectangle, the same size applyAnchors compares
    // against.
    s.anchorRecord.parentSize = alignRect(parent).size();
}

void applyAnchors(QWidget* container)
{
    const QSize size = alignRect(container).size();
    for (QObject* child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        const ComponentState* s = findComponentState(w);
        // Aligned children, windows and children whose place was never recorded are not moved by
        // anchors.
        if (w->isWindow() || !s || !s->anchorRecord.valid || s->align != alNone)
            continue;
        const uint8_t a = s->anchors;
        // Left and top anchors keep the recorded place, so those children are skipped.
        if (a == (akLeft | akTop))
            continue;
        const QRect was = s->anchorRecord.bounds;
        const QSize parentWas = s->anchorRecord.parentSize;
        // Per axis: both anchors keep the start and the far margin and stretch; only the far
        // anchor keeps the far margin and length; neither keeps the centre at the same fraction.
        // For x 20, width 50 in a parent of 200 growing to 300: both give width 150, right only
        // gives x 120, neither gives x 42.
        auto axis = [](int start, int length, int parentLength, int newParentLength, bool low, bool high) {
            const int farMargin = parentLength - (start + length);
            if (low && high)
                return std::pair { start, std::max(0, newParentLength - start - farMargin) };
            if (high)
                return std::pair { newParentLength - farMargin - length, length };
            // A recorded parent length of 0 gives no fraction to keep, so the control stays where
            // it was.
            if (!low && parentLength > 0) {
                const double centre = (start + length / 2.0) / parentLength;
                return std::pair { int(centre * newParentLength - length / 2.0), length };
            }
            return std::pair { start, length };
        };
        const auto [x, width] = axis(was.x(), was.width(), parentWas.width(), size.width(), a & akLeft, a & akRight);
        const auto [y, height]
            = axis(was.y(), was.height(), parentWas.height(), size.height(), a & akTop, a & akBottom);
        QRect r(x, y, width, height);
        if (s->parts.count("Constraints"))
            r.setSize(static_cast<const TSizeConstraints&>(*s->parts.at("Constraints")).clamp(r.size()));
        // The computed place is in client coordinates and is set as geometry after adding the
        // client origin; the record is not updated, so each resize measures from the same recorded
        // margins.
        w->setGeometry(r.translated(clientOrigin(container)));
    }
}

// ---- visibility ----

bool ownVisible(const QWidget* control)
{
    if (control->isWindow())
        return control->isVisible();
    // A child counts as visible unless it was hidden itself, even while a parent is hidden.
    return !(control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->testAttribute(Qt::WA_WState_Hidden));
}

void setOwnVisible(QWidget* control, bool visible)
{
    // Showing or hiding changes what aligned siblings may take, so the parent is realigned.
    control->setVisible(visible);
    if (QWidget* parent = parentControl(control))
        realign(parent);
}

bool ownEnabled(const QWidget* control)
{
    // True unless the control itself was disabled; a control disabled only through its parent
    // still reports Enabled.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

// ---- parts ----

TFontObject& controlFont(QWidget* control)
{
    return componentPart<TFontObject>(control, "Font", [control] {
        auto* font = new TFontObject;
        // A new font starts as a copy of the parent's when the control follows its parent, making
        // the parent's font part first if needed.
        if (QWidget* parent = parentControl(control); parent && parentFontOf(control))
            font->Assign(ObjectRef(&controlFont(parent)));
        // Every later change to the font goes through fontChanged, which applies it and passes it
        // to children that follow this font.
        font->OnChange = [control] { fontChanged(control); };
        return font;
    });
}

void applyControlFont(QWidget* control)
{
    applyFont(control, controlFont(control));
}

TSizeConstraints& controlConstraints(QWidget* control)
{
    return componentPart<TSizeConstraints>(control, "Constraints", [control] {
        auto* c = new TSizeConstraints;
        c->OnChange = [control, c] {
            // A maximum of 0 means no limit and becomes the widget's largest size.
            control->setMinimumSize(c->MinWidth, c->MinHeight);
            control->setMaximumSize(c->MaxWidth > 0 ? c->MaxWidth : QWIDGETSIZE_MAX,
                c->MaxHeight > 0 ? c->MaxHeight : QWIDGETSIZE_MAX);
            if (QWidget* parent = parentControl(control))
                realign(parent);
        };
        return c;
    });
}

ql::TColor controlColor(QWidget* control)
{
    for (QWidget* w = control; w; w = parentControl(w)) {
        // Walks up parent controls: the first own colour found wins.
        if (const ComponentState* s = findComponentState(w); s && s->color)
            return *s->color;
        // A control that does not follow its parent, or has no parent control, gives its class's
        // default Color, or clBtnFace when the class publishes none.
        if (!parentColorOf(w) || !parentControl(w)) {
            const ClassInfo* cls = classOf(w);
            const PropInfo* p = cls ? cls->findProp("Color") : nullptr;
            return p ? ql::TColor(p->defaultValue.ord) : ql::clBtnFace;
        }
    }
    return ql::clBtnFace;
}

void setControlColor(QWidget* control, ql::TColor color)
{
    ComponentState& s = componentState(control);
    s.color = color;
    // An explicit colour stops the control from following its parent.
    s.parentColor = false;
    applyColor(control, color);
}

// ---- publishing ----

const PropInfo* controlProperty(std::string_view name)
{
    // Builds the table on first use, so lookups work before declareControlClasses has run.
    buildDictionary();
    return dictionary().findProp(name);
}

const TypeInfo& eventTypeOf(std::string_view event)
{
    // Event names are compared with SameAsciiName.
    for (const EventTypeName& e : kEventTypes)
        if (SameAsciiName(e.event, event))
            return eventType(e.type);
    return tNotifyEvent();
}

void publishInOrder(ClassInfo& cls, const char* names, const ClassInfo* own)
{
    // Names are separated by white space, each written as Name, Name:Type or Name=Default; for
    // example "BorderStyle=bsNone" republishes BorderStyle with a new default read by
    // parseDefault.
    std::istringstream words(names);
    std::string word;
    while (words >> word) {
        std::string name = word, typeName, defaultText;
        bool hasDefault = false;
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            defaultText = name.substr(eq + 1);
            name.resize(eq);
            hasDefault = true;
        }
        if (const size_t colon = name.find(':'); colon != std::string::npos) {
            typeName = name.substr(colon + 1);
            name.resize(colon);
        }
        // Looked up first in own, then in what the class already publishes, then in the control
        // table.
        const PropInfo* found = own ? own->findProp(name) : nullptr;
        if (!found)
            found = cls.findProp(name); // published again: keeps its place
        if (!found)
            found = controlProperty(name);
        PropInfo prop;
        if (found) {
            prop = *found;
        } else if (name.rfind("On", 0) == 0) {
            prop = PropInfo { name, typeName.empty() ? &eventTypeOf(name) : &eventType(typeName), {}, {}, false, {} };
        } else {
            // Any other unknown name stops the process.
            qFatal("publishInOrder: %s publishes an unknown property %s", cls.name.c_str(), name.c_str());
        }
        if (hasDefault)
            prop.defaultValue = parseDefault(*prop.type, defaultText);
        // Published after the default is set, so the class keeps the new default and its own copy
        // of the entry.
        publish(cls, std::move(prop));
    }
}

void declareControlClasses()
{
    buildDictionary();
    ClassInfo& control = declareClassInfo("TControl", "TComponent", Binding::QObject);
    // Every control class inherits these from TControl; its descendants publish their other
    // properties themselves.
    publishInOrder(control, "Left Top Width Height Cursor Hint HelpType HelpKeyword HelpContext");
    declareClassInfo("TWinControl", "TControl", Binding::QObject);
    declareClassInfo("TGraphicControl", "TControl", Binding::QObject);
    declareClassInfo("TCustomControl", "TWinControl", Binding::QObject);
}

} // namespace ql::comp
