/*
 * Implements the form window that scripts show and drive, and registers the form's script classes.
 * A main menu becomes a QMenuBar across the top, and whenever the bar's height changes the form
 * moves its child controls by the same amount so their client positions hold. clientOrigin,
 * clientRect and ClientHeight all subtract that height. showModal runs a nested event loop that
 * ends on an accepted close, a non-zero ModalResult or the form's destruction; a close without a
 * result gives mrCancel. BorderStyle, BorderIcons and FormStyle become Qt window flags each time
 * one is set, and Position is applied on the first show.
 */
#include "Forms.h"

#include "AnsiText.h"
#include "Component.h"
#include "Controls.h"
#include "Graphics.h"
#include "Menus.h"
#include "ModalLoops.h"
#include "PropAccess.h"
#include "StandardControls.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>

namespace ql::comp {

namespace {

// The control's scroll bar of a scrolling window: kept, without scrolling of its own.
class TControlScrollBar : public TPersistent {
public:
    // The class info is looked up once on first use and then cached, so TControlScrollBar must
    // already be declared by declareFormClasses when this first runs.
    const ClassInfo& scriptClass() const override
    {
        static const ClassInfo* cls = findClassInfo("TControlScrollBar");
        return *cls;
    }
};

// HorzScrollBar and VertScrollBar are separate parts of the widget, kept under their own names.
// componentPart is given the factory that makes a new one.
TControlScrollBar& scrollBarPart(QWidget* w, const char* name)
{
    return componentPart<TControlScrollBar>(w, name, [] { return new TControlScrollBar; });
}

// The buttons that Enter and Esc click: the form's visible, enabled button marked Default or
// Cancel.
QPushButton* buttonFor(QWidget* form, const char* flag)
{
    // The first match in findChildren order wins. isVisibleTo(form) judges visibility relative to
    // the form, so a button counts before the form itself is shown. It does not count when the
    // button, or any parent between it and the form, is hidden.
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form) || !b->isEnabled())
            continue;
        if (storedValue(ObjectRef(b), flag).ord != 0)
            return b;
    }
    return nullptr;
}

void applyWindowFlags(QWidget& w)
{
    const ObjectRef r(&w);
    const int64_t icons = storedValue(r, "BorderIcons").ord;
    const int64_t style = storedValue(r, "BorderStyle").ord;
    const int64_t formStyle = storedValue(r, "FormStyle").ord;
    // Codes follow TFormBorderStyle. bsNone (0) drops the frame, bsDialog (3) and the two tool
    // styles replace the window type, and bsSingle and bsSizeable keep a plain window.
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case 0: // bsNone
        flags |= Qt::FramelessWindowHint;
        break;
    case 3: // bsDialog
        flags = Qt::Dialog;
        break;
    case 4: // bsToolWindow
    case 5: // bsSizeToolWin
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    // CustomizeWindowHint limits the title bar to the buttons requested here. BorderIcons bits are
    // 1 system menu, 2 minimize, 4 maximize and 8 help. Without the system menu no buttons are
    // added, and a dialog never gets minimize or maximize. The default of 7 on bsSizeable gives
    // close, minimize and maximize.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & 1) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style != 3 && (icons & 2))
            flags |= Qt::WindowMinimizeButtonHint;
        if (style != 3 && (icons & 4))
            flags |= Qt::WindowMaximizeButtonHint;
        if (icons & 8)
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (formStyle == 3) // fsStayOnTop
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a visible widget, so a form that was showing is shown again after the
    // change.
    const bool shown = w.isVisible();
    w.setWindowFlags(flags);
    if (shown)
        w.show();
}

// Centres the widget's own size, which excludes the window frame, on the available area of its
// screen, falling back to the primary screen. With no screen at all, the form stays where it is.
void centre(QWidget& w)
{
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    resize(320, 240);
}

TMainMenu* TForm::menu() const
{
    return m_menu.data();
}

TForm::~TForm()
{
    // OnDestroy runs while the form still exists. Destroying a form that is shown modally ends its
    // loop; showModal then finds the form gone and returns 0.
    raiseEvent(this, "OnDestroy");
    if (m_modalLoop)
        m_modalLoop->exit(0);
}

void TForm::setMenu(TMainMenu* menu)
{
    // Setting the same menu again does nothing. The old menu's connections to this form are
    // dropped so that its later changes no longer rebuild this bar.
    if (m_menu == menu)
        return;
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (menu)
        connect(menu, &TMenu::changed, this, &TForm::rebuildMenuBar);
    rebuildMenuBar();
}

int TForm::menuHeight() const
{
    return m_menuOffset;
}

void TForm::rebuildMenuBar()
{
    // Removing the menu deletes the bar. placeMenuBar then sees height 0 and moves the controls
    // back up by the old bar height.
    if (!m_menu) {
        delete m_menuBar;
        m_menuBar = nullptr;
    } else {
        if (!m_menuBar) {
            m_menuBar = new QMenuBar(this);
            m_menuBar->setObjectName(QString()); // not a component: never found by name
        }
        // The bar is refilled from the menu's top-level items each time the menu reports a change.
        // It reuses each item's action and keeps no state of its own.
        m_menuBar->clear();
        TMenuItem* root = m_menu->items();
        for (int i = 0; i < root->count(); ++i)
            m_menuBar->addAction(root->item(i)->action());
        m_menuBar->show();
    }
    placeMenuBar();
    realign(this);
}

void TForm::placeMenuBar()
{
    // The bar's own height, whether or not the form is shown yet: a control placed at Top 0
    // before the form appears belongs below it.
    const int height = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), height);
    if (height == m_menuOffset)
        return;
    // Every child control moves by the change, so its position relative to the client area stays
    // the same. Example: a first bar 22 pixels high gives delta 22 and moves a control at y 10 to
    // y 32; removing the menu later gives -22 and moves it back. Child windows are skipped because
    // their positions are not inside the form.
    const int delta = height - m_menuOffset;
    m_menuOffset = height;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w != m_menuBar && !w->isWindow())
            w->move(w->pos() + QPoint(0, delta));
    }
}

void TForm::setModalResult(int value)
{
    m_modalResult = value;
    // The result on its own closes the form only while the form is shown modally. closeEvent then
    // ends the loop and keeps this result.
    if (value != 0 && m_modalLoop)
        close();
}

int TForm::showModal()
{
    // The result is cleared first so that a result left over from an earlier showing cannot end
    // this one. The previous modality is restored after the loop.
    m_modalResult = 0;
    const Qt::WindowModality was = windowModality();
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_modalLoop = &loop;
    // A handler may delete the form while the loop runs. alive then turns null and no member is
    // touched afterwards. ModalScope receives a way to exit this loop from outside.
    QPointer<TForm> alive(this);
    {
        const ModalScope scope([&loop] { loop.exit(0); });
        loop.exec(QEventLoop::DialogExec);
    }
    if (!alive)
        return 0;
    m_modalLoop = nullptr;
    hide();
    setWindowModality(was);
    return m_modalResult;
}

void TForm::closeEvent(QCloseEvent* event)
{
    // OnCloseQuery and OnClose run before the base class accepts the event. The modal loop ends
    // only on an accepted close, and with no result set it ends with 2.
    raiseEvent(this, "OnCloseQuery");
    raiseEvent(this, "OnClose");
    QWidget::closeEvent(event);
    if (event->isAccepted() && m_modalLoop) {
        if (m_modalResult == 0)
            m_modalResult = 2; // mrCancel: closed without a result
        m_modalLoop->exit(0);
    }
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    // Only Enter (main or keypad) and Esc pressed with no modifier are handled here. With no
    // matching button, the key goes on to the base class.
    if ((enter || escape) && event->modifiers() == Qt::NoModifier) {
        if (QPushButton* b = buttonFor(this, enter ? "Default" : "Cancel")) {
            b->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar takes the new width on every resize, before the script's OnResize handler sees the
    // new size.
    placeMenuBar();
    raiseEvent(this, "OnResize");
}

void TForm::showEvent(QShowEvent* event)
{
    // The bar's height is final once the form's style and font are: its controls move with it.
    const int before = m_menuOffset;
    // If the bar's final height differs from the one the controls were placed below, they move,
    // and the form is realigned.
    placeMenuBar();
    if (m_menuOffset != before)
        realign(this);
    // Position is applied only on the first show, so later shows keep wherever the form was moved.
    // Values 4 and above, poScreenCenter onward, all centre the form on its screen; 0 to 3 leave
    // its position alone.
    if (!m_positioned) {
        m_positioned = true;
        const int64_t position = storedValue(ObjectRef(this), "Position").ord;
        if (position >= 4) // poScreenCenter and the centred positions after it
            centre(*this);
    }
    QWidget::showEvent(event);
    raiseEvent(this, "OnShow");
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    raiseEvent(this, "OnHide");
}

void declareFormClasses()
{
    ClassBuilder<TControlScrollBar> bar(declareClassInfo("TControlScrollBar", "TPersistent", Binding::Persistent));
    // These scroll bar settings are only stored and read back; nothing here scrolls.
    bar.stored("ButtonSize", tInteger())
        .stored("Color", tColor(), PropValue::ofOrd(ql::clBtnHighlight))
        .stored("Increment", integerType("TScrollBarInc", 1, 32767), PropValue::ofOrd(8))
        .stored("Margin", tWord())
        .stored("ParentColor", tBoolean(), PropValue::ofOrd(1))
        .stored("Position", tInteger())
        .stored("Range", tInteger())
        .stored("Smooth", tBoolean())
        .stored("Size", tInteger())
        .stored("Style", enumType("TScrollBarStyle", { "ssRegular", "ssFlat", "ssHotTrack" }))
        .stored("ThumbSize", tInteger())
        .stored("Tracking", tBoolean())
        .stored("Visible", tBoolean(), PropValue::ofOrd(1));

    ClassInfo scrolling;
    ClassBuilder<QWidget> sw(scrolling);
    // Both scroll bars are objects owned by the widget, and assigning to one copies the source's
    // values into it. AutoScroll is defined in this table, but only the two bars are published on
    // TScrollingWinControl.
    sw.object("HorzScrollBar", "TControlScrollBar", [](QWidget& w) { return ObjectRef(&scrollBarPart(&w, "HorzScrollBar")); },
          [](QWidget& w, const ObjectRef& v) { scrollBarPart(&w, "HorzScrollBar").Assign(v); })
        .object("VertScrollBar", "TControlScrollBar", [](QWidget& w) { return ObjectRef(&scrollBarPart(&w, "VertScrollBar")); },
            [](QWidget& w, const ObjectRef& v) { scrollBarPart(&w, "VertScrollBar").Assign(v); })
        .stored("AutoScroll", tBoolean(), PropValue::ofOrd(1));
    ClassInfo& scrollingClass = declareClassInfo("TScrollingWinControl", "TWinControl", Binding::QObject);
    publishInOrder(scrollingClass, "HorzScrollBar VertScrollBar", &scrolling);
    declareClassInfo("TCustomForm", "TScrollingWinControl", Binding::QObject);

    ClassInfo& form = declareClassInfo("TForm", "TCustomForm", Binding::QObject, &TForm::staticMetaObject);
    form.acceptsControls = true;
    form.createComponent = [](QObject*) -> QObject* { return new TForm; };
    form.caption = [](QObject& o) { return static_cast<QWidget&>(o).windowTitle(); };
    form.setCaption = [](QObject& o, const QString& t) { static_cast<QWidget&>(o).setWindowTitle(t); };
    // The client area starts below the menu bar, so child controls' client coordinates are offset
    // by menuHeight.
    form.clientOrigin = [](const QWidget& w) {
        const auto* f = qobject_cast<const TForm*>(&w);
        return QPoint(0, f ? f->menuHeight() : 0);
    };
    form.clientRect = [](const QWidget& w) {
        const auto* f = qobject_cast<const TForm*>(&w);
        return w.rect().adjusted(0, f ? f->menuHeight() : 0, 0, 0);
    };

    const TypeInfo& borderIcon = enumType("TBorderIcon", { "biSystemMenu", "biMinimize", "biMaximize", "biHelp" });
    const TypeInfo& formBorderStyle = enumType(
        "TFormBorderStyle", { "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin" });
    auto flagsEffect = [](QWidget& w, const PropValue&) { applyWindowFlags(w); };

    ClassInfo own;
    ClassBuilder<QWidget> f(own);
    // Introduced by the scrolling ancestor, which does not publish it; the form does.
    f.stored("AutoScroll", tBoolean(), PropValue::ofOrd(1));
    // ActiveControl reads the focused descendant, or nil when focus is on the form itself or
    // outside it. Setting it focuses only a control inside this form; any other target is ignored.
    f.object("ActiveControl", "TWinControl",
         [](QWidget& w) {
             QWidget* focus = w.focusWidget();
             return focus && focus != &w && w.isAncestorOf(focus) ? ObjectRef(focus) : ObjectRef();
         },
         [](QWidget& w, const ObjectRef& v) {
             if (QWidget* target = v.as<QWidget>(); target && w.isAncestorOf(target))
                 target->setFocus();
         })
        .add(storedWithEffect("AlphaBlend", tBoolean(), {}, [](QWidget& w, const PropValue& v) {
            // Opacity is AlphaBlendValue out of 255 while AlphaBlend is on, and fully opaque
            // otherwise; 128 gives about 0.502. A change to AlphaBlendValue takes effect only
            // while AlphaBlend is set.
            w.setWindowOpacity(v.ord ? double(storedValue(ObjectRef(&w), "AlphaBlendValue").ord) / 255 : 1.0);
        }))
        .add(storedWithEffect("AlphaBlendValue", tByte(), PropValue::ofOrd(255), [](QWidget& w, const PropValue& v) {
            if (storedValue(ObjectRef(&w), "AlphaBlend").ord)
                w.setWindowOpacity(double(v.ord) / 255);
        }))
        .add(storedWithEffect("BorderIcons", setType("TBorderIcons", borderIcon), PropValue::ofOrd(7), flagsEffect))
        .add(storedWithEffect("BorderStyle", formBorderStyle, PropValue::ofOrd(2), flagsEffect))
        .text("Caption", [](QWidget& w) { return w.windowTitle(); }, [](QWidget& w, const QString& v) { w.setWindowTitle(v); })
        .integer("ClientHeight",
            [](QWidget& w) {
                // ClientHeight excludes the menu bar: a 240-pixel form with a 22-pixel bar reports
                // 218, and setting 200 resizes the form to 222. Negative values count as 0.
                const auto* form = qobject_cast<const TForm*>(&w);
                return w.height() - (form ? form->menuHeight() : 0);
            },
            [](QWidget& w, int v) {
                const auto* form = qobject_cast<const TForm*>(&w);
                resizeContainer(&w, QSize(w.width(), std::max(0, v) + (form ? form->menuHeight() : 0)));
            })
        .integer("ClientWidth", [](QWidget& w) { return w.width(); },
            [](QWidget& w, int v) { resizeContainer(&w, QSize(std::max(0, v), w.height())); })
        .stored("TransparentColor", tBoolean())
        .stored("TransparentColorValue", tColor())
        .stored("DefaultMonitor", enumType("TDefaultMonitor", { "dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm" }),
            PropValue::ofOrd(3))
        .add(storedWithEffect("FormStyle", enumType("TFormStyle", { "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop" }),
            {}, flagsEffect))
        .stored("HelpFile", tString())
        .stored("Icon", classType("TIcon"))
        .stored("KeyPreview", tBoolean())
        .object("Menu", "TMainMenu",
            [](QWidget& w) {
                // Menu reads nil on widgets that are not TForm, and setting it there does nothing.
                auto* form = qobject_cast<TForm*>(&w);
                return form ? ObjectRef(form->menu()) : ObjectRef();
            },
            [](QWidget& w, const ObjectRef& v) {
                if (auto* form = qobject_cast<TForm*>(&w))
                    form->setMenu(v.as<TMainMenu>());
            })
        .stored("OldCreateOrder", tBoolean())
        .stored("ObjectMenuItem", classType("TMenuItem"))
        .stored("PixelsPerInch", tInteger(), PropValue::ofOrd(96))
        .stored("Position",
            enumType("TPosition",
                { "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                    "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter" }))
        .stored("PrintScale", enumType("TPrintScale", { "poNone", "poProportional", "poPrintToFit" }), PropValue::ofOrd(1))
        .stored("Scaled", tBoolean(), PropValue::ofOrd(1))
        .stored("ScreenSnap", tBoolean())
        .stored("SnapBuffer", tInteger(), PropValue::ofOrd(10))
        .ord("WindowState", enumType("TWindowState", { "wsNormal", "wsMinimized", "wsMaximized" }),
            [](QWidget& w) {
                // A window both minimized and maximized reports wsMinimized. Setting replaces the
                // whole window state with the one chosen.
                const Qt::WindowStates s = w.windowState();
                return int64_t(s & Qt::WindowMinimized ? 1 : s & Qt::WindowMaximized ? 2 : 0);
            },
            [](QWidget& w, int64_t v) {
                const Qt::WindowState s = v == 1 ? Qt::WindowMinimized : v == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
                w.setWindowState(s);
            })
        .stored("WindowMenu", classType("TMenuItem"));

    publishInOrder(form,
        "Action ActiveControl Align AlphaBlend AlphaBlendValue Anchors AutoScroll AutoSize BiDiMode BorderIcons "
        "BorderStyle BorderWidth Caption ClientHeight ClientWidth Color=clBtnFace TransparentColor "
        "TransparentColorValue Constraints Ctl3D UseDockManager DefaultMonitor DockSite DragKind DragMode Enabled "
        "ParentFont=False Font FormStyle Height HelpFile Icon KeyPreview Menu OldCreateOrder ObjectMenuItem "
        "ParentBiDiMode PixelsPerInch PopupMenu Position PrintScale Scaled ScreenSnap SnapBuffer ShowHint Visible "
        "Width WindowState WindowMenu "
        "OnActivate OnCanResize OnClick OnClose OnCloseQuery OnConstrainedResize OnContextPopup OnDblClick "
        "OnDestroy OnDeactivate OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnGetSiteInfo OnHide OnHelp "
        "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
        "OnMouseWheelUp OnPaint OnResize OnShortCut OnShow OnStartDock OnUnDock",
        &own);

    // Public on the platform's forms, not published: what a modal showing ended with, and the
    // way a script ends one itself.
    PropInfo modal { "ModalResult", &tModalResult(), {}, {}, false, {} };
    // ModalResult is added to the form's public properties rather than the published list. On
    // objects that are not TForm it reads 0 and ignores writes.
    modal.get = [](const ObjectRef& r) {
        const auto* f = r.as<TForm>();
        return PropValue::ofOrd(f ? f->modalResult() : 0);
    };
    modal.set = [](const ObjectRef& r, const PropValue& v) {
        if (auto* f = r.as<TForm>())
            f->setModalResult(int(v.ord));
    };
    form.publicProps.push_back(std::move(modal));
}

} // namespace ql::comp
